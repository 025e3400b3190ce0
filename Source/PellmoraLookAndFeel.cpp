#include "PellmoraLookAndFeel.h"
