#pragma once
// Every widget (and action or button group) the program builds gets an object name, so tests and
// the screenshots tool find it with findChild. Named() names a freshly made object and hands it
// back, so building and naming stay one expression:
//   edName = Named(new QLineEdit(this), "edName");
#include <QString>

template <class T>
T* Named(T* object, const QString& name) {
  object->setObjectName(name);
  return object;
}

// Object names are Latin identifiers.
template <class T>
T* Named(T* object, const char* name) {
  return Named(object, QString::fromLatin1(name));
}
