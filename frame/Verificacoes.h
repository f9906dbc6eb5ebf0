#pragma once

// Checks of a field's text: an empty date or text, the check digits of a CPF
// or a CNPJ.

#include <QString>

namespace qorva {

// True for an empty text and for every written form of the zero date or of an
// empty date mask ("30/12/1899", "00.00.0000", "00000000", "  /  /    ", ...).
bool DataVazia(const QString &texto);
// True when the text is empty or holds blanks only.
bool TextoVazio(const QString &texto);
// Check digits of a CPF given as exactly 11 digits; anything else is false.
bool ValidaCPF(const QString &cpf);
// Check digits of a CNPJ given as exactly 14 digits; anything else is false.
bool ValidaCNPJ(const QString &cnpj);

} // namespace qorva
