/*
 * Defines the two constant tables that windows.h declares: the object captions the lists List1 and
 * List2 show, and the eight canvas labels that move the origin.
 */
#include "studio/windows.h"

namespace veltrin {

// Indexed by object kind. The array's size is kObjectKinds, so an extra caption fails to compile
// and a missing one is left a null pointer.
const std::array<const char*, kObjectKinds> kObjectCaptions = {
    "Line",         "Sphere1 red", "Sphere2 green", "Sphere3 blue",   "Sphere4 yellow",   "Sphere5 gray", "Blob1 red",
    "Blob2 green",  "Blob3 blue",  "Blob4 yellow",  "Blob5 gray",     "Cube1 red",        "Cube2 green",  "Cube3 blue",
    "Cube4 yellow", "Cube5 gray",  "Ladder1",       "Ladder2",        "Ladder3",          "Ladder4",      "Ladder5",
    "Custom1",      "Custom2",     "Custom3",       "Oja (only POV)", "Line3D (only POV)"};

// For example, "- -" moves the origin 10 pixels up and left on a left-button release, or puts it
// at (40, 40) on any other button. Two labels share the caption "+"; only their steps and places
// tell them apart.
const std::array<CanvasLabel, 8> kCanvasLabels = {{
    {"- -", -1, -1, 40, 40, "moves the origin up and left"},
    {" - ", 0, -1, 416, 40, "moves the origin up"},
    {"+-", 1, -1, 790, 40, "moves the origin up and right"},
    {"-", -1, 0, 40, 336, "moves the origin left"},
    {"+", 1, 0, 790, 336, "moves the origin right"},
    {"++", 1, 1, 790, 636, "moves the origin down and right"},
    {"-+", -1, 1, 40, 636, "moves the origin down and left"},
    {"+", 0, 1, 416, 636, "moves the origin down"},
}};

}  // namespace veltrin
