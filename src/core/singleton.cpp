// The singleton bases are templates; this file keeps the header compiling on its own.
#include "core/singleton.h"
