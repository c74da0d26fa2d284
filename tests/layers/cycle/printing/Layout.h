#pragma once

#include "register/Grid.h"
