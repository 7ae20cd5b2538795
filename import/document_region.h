// The whole document's region, read afresh from the host: its end point names the staff in
// the last slot, which every builder works on.
#pragma once
#include "host/host_services.h"

SelectionRegion DocumentRegion();
