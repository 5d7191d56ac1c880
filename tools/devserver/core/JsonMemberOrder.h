#pragma once

#include <QByteArrayView>
#include <QStringList>

// The member names of a JSON object text in the order they were written. Parsed JSON forgets
// that order, and tests of the client need it (the service expects "songid" before "albumid").
// Returns an empty list when the text is not one JSON object.
namespace JsonMemberOrder {

QStringList topLevelKeys(QByteArrayView json);

} // namespace JsonMemberOrder
