#include <sqlite3.h>

#include "store/Record.h"
