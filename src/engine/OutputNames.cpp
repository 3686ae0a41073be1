#include "OutputNames.h"
