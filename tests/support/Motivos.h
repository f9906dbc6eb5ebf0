#pragma once

#include <QString>

namespace qorva::test {

// The system's reasons as the program shows them beside its messages: the C
// library's Portuguese texts, whatever the machine's locale.
inline const QString kSemEspaco = QStringLiteral("Não há espaço disponível no dispositivo");
inline const QString kInexistente = QStringLiteral("Arquivo ou diretório inexistente");
inline const QString kErroEntradaSaida = QStringLiteral("Erro de entrada/saída");

} // namespace qorva::test
