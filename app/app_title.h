#pragma once
#include <QString>

#include "app/build_facts.h"

// The application's title: the caption of its message boxes, the program's
// Russian name.
inline QString app_title() { return QString::fromUtf8(build_facts::product_name); }
