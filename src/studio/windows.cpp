#include "studio/windows.h"

namespace veltrin {

const std::array<const char*, kObjectKinds> kObjectCaptions = {
    "Line",         "Sphere1 red", "Sphere2 green", "Sphere3 blue",   "Sphere4 yellow",   "Sphere5 gray", "Blob1 red",
    "Blob2 green",  "Blob3 blue",  "Blob4 yellow",  "Blob5 gray",     "Cube1 red",        "Cube2 green",  "Cube3 blue",
    "Cube4 yellow", "Cube5 gray",  "Ladder1",       "Ladder2",        "Ladder3",          "Ladder4",      "Ladder5",
    "Custom1",      "Custom2",     "Custom3",       "Oja (only POV)", "Line3D (only POV)"};

}  // namespace veltrin
