// Entry of the program: data modules first, then the schema gate, then the
// main window. Nothing is saved at exit.

#include "Programa.h"

int main(int argc, char *argv[]) { return qorva::executaPrograma(argc, argv); }
