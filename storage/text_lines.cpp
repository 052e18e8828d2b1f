#include "storage/text_lines.h"
