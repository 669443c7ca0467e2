#pragma once
// A core header that reaches for the window toolkit.
#include <QWidget>
