// The control kinds a menu script names by its "type" text (case ignored).
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_control;

// A new control of the kind, or none for a type that names no kind.
c_control* ctrl_create_control(const QNVString& type);
