/*
 * Builds the Examples tree's string by rewriting a fixed axiom kTreeCycles times, then walks that
 * string with a turtle of its own that hands each segment to a draw callback. TreeString and
 * WalkTree share no state: the caller passes the string from one to the other. Only 'a' and 'b'
 * draw. '[' and ']' save and restore the whole turtle, '+' and '-' turn by 30 degrees, ':'
 * shortens the step and '!' adds green.
 */
#include "studio/tree_example.h"

#include <array>
#include <cmath>

#include "common/number_text.h"

namespace veltrin {

std::string TreeString(const std::function<void(int)>& afterCycle) {
  std::string s = "---b[:-a]b[:+a]a";
  for (int i = 0; i < kTreeCycles; ++i) {
    std::string t;
    // This is only a capacity hint: each 'a' becomes 17 characters, so t can still grow past it.
    t.reserve(s.size() * 5);
    for (char c : s) {
      switch (c) {
        case '+':
        case '-':
        case '[':
        case ']':
        case ':':
        case '!':
          t += c;
          break;
        case 'a':
          t += "b[!:-a]:b[!:+a]!a";
          break;
        case 'b':
          t += 'b';
          break;
        // Any other character is left out of the next string.
        default:
          break;
      }
    }
    s = std::move(t);
    // The callback runs only when one was given, once per cycle with i from 0 to kTreeCycles - 1.
    if (afterCycle) afterCycle(i);
  }
  return s;
}

int WalkTree(const std::string& s, const std::function<void(const TreeLine&)>& draw) {
  // x is real; y, length and green are whole numbers, rounded half to even.
  struct Turtle {
    double x = 390;
    int y = 550;
    int length = 70;
    double angle = 0;
    int green = 0;
  };
  constexpr double k = 3.14 / 180;  // 3.14, not pi: the tree leans as it always has
  Turtle turtle;
  std::array<Turtle, 101> stack;
  // deepest records the highest depth reached, which is the function's result.
  size_t depth = 0, deepest = 0;
  for (char c : s) {
    switch (c) {
      case 'a':
      case 'b': {
        const double r = turtle.angle * k;
        const double nx = turtle.x + turtle.length * std::cos(r);
        const int ny = static_cast<int>(RoundHalfEven(turtle.y + turtle.length * std::sin(r)));
        // Green rises by 35 for each '!'. After six it is 210, still below 220, so the line stays
        // green. After seven it is 245, and the segment takes Rgb{255,0,128} instead.
        const Rgb colour = turtle.green < 220 ? Rgb{0, static_cast<uint8_t>(turtle.green), 0} : Rgb{255, 0, 128};
        draw({turtle.x, static_cast<double>(turtle.y), nx, static_cast<double>(ny), colour});
        turtle.x = nx;
        turtle.y = ny;
        break;
      }
      case '[':
        // The grammar is fixed and nests 8 deep at most; the stack's 101 entries always hold.
        if (depth < stack.size()) stack[depth++] = turtle;
        if (depth > deepest) deepest = depth;
        break;
      case ']':
        if (depth > 0) turtle = stack[--depth];
        break;
      case '+':
        turtle.angle += 30;
        break;
      case '-':
        turtle.angle -= 30;
        break;
      case ':':
        // Each ':' keeps about 11/15 of the length, rounded. For example, 70 - 70/15*4 = 51.33,
        // which rounds to 51.
        turtle.length = static_cast<int>(RoundHalfEven(turtle.length - turtle.length / 15.0 * 4));
        break;
      case '!':
        turtle.green += 35;
        break;
      default:
        break;
    }
  }
  return static_cast<int>(deepest);
}

}  // namespace veltrin
