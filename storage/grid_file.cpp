#include "storage/grid_file.h"
