// Every sharing member is an empty inline function (see KIVShare.h).
#include "KIVShare.h"
