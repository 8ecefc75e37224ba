#pragma once
// The resistance box's rules, as plain functions a test can call without a window.
//
// The box holds coils of 1, 2, 2 and 5 ohms in series; plugging key N shorts
// coil N out. The key code is the decimal number whose digits are key1 … key4.

#include <QString>
#include <array>
#include <optional>

inline constexpr int key_count = 4;

// The key code of four key fields: keys 1 and 3 plugged give 1010.
int key_code(int key1, int key2, int key3, int key4);

// The box's resistance in ohms for a key code, or nothing for a code the box
// cannot take (1111: all four keys plugged).
std::optional<int> resistance_for_key_code(int code);

// The needle deflection in pixels: full_scale_px / r_box, rounded to the
// nearest integer, halves to even.
int deflection_for(int full_scale_px, int r_box);

// The marks of the key boxes, in key order: true where the box shows its key
// plugged. The pupil's hands on the plugs, which the bench records at each
// release of a box.
using KeyMarks = std::array<bool, key_count>;

// The one rule the pupil can break: at least one key stays open. True when
// the marks would plug every key.
bool every_key_plugged(const KeyMarks& marked);

// The message that answers a try to plug the last open key.
inline QString one_key_must_stay_open() { return QStringLiteral("Один из ключей должен быть разомкнут!"); }

// The caption of key n's box, 1 to 4: "ключ 1".
inline QString key_caption(int n) { return QStringLiteral("ключ %1").arg(n); }
