#include "storage/comma_text.h"
