#pragma once

#include "printing/Layout.h"
