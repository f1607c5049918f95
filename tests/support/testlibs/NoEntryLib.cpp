// A library that loads but exports no "getLibraryInterface".
extern "C" int tbNoEntry() { return 0; }
