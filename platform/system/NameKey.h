#pragma once
#include <QString>

namespace plat {

// A name as the program compares names, everywhere one name must be told from another
// (group, resource, type and customer names, and the section and key names of the profile
// files): the database's way (a name column's COLLATE NOCASE: the letters A to Z without
// their case, every other character as it is), blanks at either end left out, since no
// name is stored or matched with them. Names of one key are one name: "Nurses" and
// " nurses" are, "Ärzte" and "ärzte" are not.
QString NameKey(const QString& name);

}  // namespace plat
