#pragma once

#include <QVariant>

// How a value is handed to either engine: date-times as 19-character text, booleans as 0/1, a null text as an
// empty text, half a surrogate pair as U+FFFD; an invalid QVariant binds NULL.
QVariant bindableValue(const QVariant &value);

// What a bound value is, once made bindable.
enum class BoundKind { Null, Integer, Real, Text, Bytes };
BoundKind boundKind(const QVariant &bindable);
