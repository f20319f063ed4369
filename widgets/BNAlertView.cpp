#include "widgets/BNAlertView.h"
