// STUB: to be written.
#include "platform/document.h"
