#pragma once
#include "turtle/walk.h"
