#pragma once

#include <QString>

namespace qorva::licitacon {

// The LicitaCon settings of section QORVA of "QORVAPARAM.ini" in the user's
// own folder (the window's choices and the error pane's size).
struct ConfiguracaoLicitaCon {
    QString PNLERRO;          // the status pane's share of the splitter, in percent
    QString GERALICITACONPOR; // "ENTIDADE" or "GRUPO DE ENTIDADE"
    QString CAMINHOLC;        // the output folder

    // pastaUsuario() + "QORVAPARAM.ini".
    static QString arquivoPadrao();
    // A missing file reads as empty settings.
    static ConfiguracaoLicitaCon le(const QString &arquivo = arquivoPadrao());
    // Writes the three keys, keeping everything else of the file. Throws
    // ErroAplicacao when the file cannot be written.
    void grava(const QString &arquivo = arquivoPadrao()) const;
};

inline const QString kSecaoQorva = QStringLiteral("QORVA");

// Writes one key of section QORVA, keeping the rest of the file.
void GravaChaveQorva(const QString &arquivo, const QString &chave, const QString &valor);

// The status pane's percentage once the error list has a row: the stored
// whole number, or 70 when the value is empty, "99", not a whole number, or
// would leave the error pane shut (100 or more, 0 or less).
int PercentualPainelErro(const QString &PNLERRO);

} // namespace qorva::licitacon
