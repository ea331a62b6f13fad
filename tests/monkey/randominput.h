#pragma once
// What a person types and what a host hands over when it goes wrong: texts from the ordinary to the
// hostile, and data lists mutated from real ones.
#include "rng.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

namespace monkey {

// A text as a person types or pastes it: words, numbers, tag numbers, empty, long, quotes, U+0000, U+FEFF,
// other scripts, bidi controls.
QString randomText(Rng &rng);

// A value for a data-list item: text, number, null, true, a nested list.
QJsonValue randomValue(Rng &rng, const QStringList &names);

// One to a few changes to a data list: items dropped, duplicated, renamed in another case, values replaced,
// entries nested deeper, items named after controls (names: the dialog's control names). *what says which.
QJsonArray mutateDataList(Rng &rng, QJsonArray list, const QStringList &names, QStringList *what);

} // namespace monkey
