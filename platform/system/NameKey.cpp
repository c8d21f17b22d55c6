/*
 * Trims the name's ends and lowers only the letters A to Z, leaving every other character as it
 * is.
 */
#include "NameKey.h"

namespace plat {

QString NameKey(const QString& name) {
    QString key = name.trimmed();
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

}  // namespace plat
