#pragma once

// The field and text routines shared by every export file and report, by
// theme: field routines (CamposTexto.h), conversions of amounts, dates and
// flags (Conversoes.h), checks of a field's text (Verificacoes.h), folders
// and files (Pastas.h). A source that needs several of them includes this.

#include "CamposTexto.h"
#include "Conversoes.h"
#include "Pastas.h"
#include "Verificacoes.h"
