// Helpers shared by the in-process tests.
#include "test_support.h"
