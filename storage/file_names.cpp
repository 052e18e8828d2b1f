#include "storage/file_names.h"
