/*
 * Maps an object kind number to its family and its member within that family, then picks the
 * canvas colour of a placed object from that. ObjectColour asks DescribeKind first. It sends a
 * sub-system's objects to SubColour and every other object to FamilyColour or to one fixed colour
 * for its family.
 */
#include "turtle/object_kinds.h"

namespace veltrin {

KindInfo DescribeKind(int kind) {
  if (kind == 0) return {ObjectFamily::Line, 0};
  if (kind >= 1 && kind <= 5) return {ObjectFamily::Sphere, kind};
  if (kind >= 6 && kind <= 10) return {ObjectFamily::Blob, kind - 5};
  if (kind >= 11 && kind <= 15) return {ObjectFamily::Cube, kind - 10};
  if (kind >= 16 && kind <= 20) return {ObjectFamily::Ladder, kind - 15};
  if (kind >= 21 && kind <= 23) return {ObjectFamily::Custom, kind - 20};
  if (kind == 24) return {ObjectFamily::Leaf, 0};
  if (kind == 25) return {ObjectFamily::Line3D, 0};
  // Any kind outside 0..25 gives family None and member 0. For example, -1 for c, d and e ends up
  // with the lines' colour.
  return {};
}

Rgb FamilyColour(int n) {
  switch (n) {
    case 1:
      return {255, 0, 0};
    case 2:
      return {0, 255, 0};
    case 3:
      return {0, 0, 255};
    case 4:
      return {255, 255, 0};
    default:
      return {120, 120, 120};
  }
}

namespace {

// A sub-system's objects, by kind 1..15 (its ladders take their cube's colour).
Rgb SubColour(int kind) {
  // Only the kind's place within its group of five matters. Kinds 2, 7 and 12 all give green. The
  // fifth member is grey, at 120 for kind 10 and 110 for kinds 5 and 15.
  switch ((kind - 1) % 5) {
    case 0:
      return {255, 0, 0};
    case 1:
      return {0, 255, 0};
    case 2:
      return {0, 0, 255};
    case 3:
      return {255, 255, 0};
    default:
      return kind >= 6 && kind <= 10 ? Rgb{120, 120, 120} : Rgb{110, 110, 110};
  }
}

}  // namespace

Rgb ObjectColour(const PlacedObject& o) {
  const KindInfo k = DescribeKind(o.kind);
  // A sub-system ladder is shifted down five to its cube, so kind 17 is coloured as kind 12, which
  // is green.
  if (o.fromSubSystem) return SubColour(k.family == ObjectFamily::Ladder ? o.kind - 5 : o.kind);
  switch (k.family) {
    case ObjectFamily::Sphere:
    case ObjectFamily::Blob:
    case ObjectFamily::Cube:
    case ObjectFamily::Custom:
      return FamilyColour(k.member);
    case ObjectFamily::Ladder:
      // A ladder placed by a is always blue. Otherwise member 1 is blue, member 2 yellow and
      // members 3..5 grey.
      return o.symbol == 'a' || k.member == 1 ? Rgb{0, 0, 255} : k.member == 2 ? Rgb{255, 255, 0} : Rgb{120, 120, 120};
    case ObjectFamily::Leaf:
      return {50, 255, 10};
    default:
      return {10, 20, 20};  // lines and 3D lines
  }
}

}  // namespace veltrin
