#include "Encoders.h"
