// The resource library's pictures and templates are compiled in from qrc/;
// this file only gives the library an object of its own.
void qmResourcesAnchor() {}
