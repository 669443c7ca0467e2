#pragma once
#include "common/value.h"
