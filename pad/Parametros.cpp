/*
 * Checks the module's parameters, writes them to the single row of QORVA_PARAM and supplies a help
 * text. gravaParametros does not test the year itself, so validaParametros has to run first and
 * the saving go ahead only when its message is empty.
 */
#include "Parametros.h"

#include "funcoes.h"

namespace qorva::pad {

QString validaParametros(const exportacao::LinhaParametros &linha)
{
    // A year that is not four digits would make the procurement export read every year.
    bool numero = true;
    for (const QChar c : linha.LICANO)
        numero = numero && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // An empty LICANO passes and is later stored as null; "202" fails on its length and "20a4" on
    // the digit test.
    if (!linha.LICANO.isEmpty() && (linha.LICANO.size() <= 3 || !numero))
        return QStringLiteral("Informe o ano com 4 dígitos !");
    return {};
}

void gravaParametros(db::Conexao &db, exportacao::LinhaParametros linha)
{
    linha.MUNICIPIO = TiraAcento(linha.MUNICIPIO.trimmed());
    auto valor = [](const QString &v) -> db::Valor {
        if (v.isEmpty())
            return db::Nulo{};
        return v;
    };
    // Both statements below bind this one list, so its order must match the columns of the UPDATE
    // and of the INSERT.
    const db::Valores params = {valor(linha.CTA_DISP),       valor(linha.CAD_RELAC_FICHA),      valor(linha.RUBZEROS),
                               valor(linha.LICANO),         valor(linha.MUNICIPIO),            valor(linha.CONTRATO_PAD),
                               valor(linha.FORMA_IMPORTA_ARQAUX), valor(linha.PATH_ARQUIVO_EXEC_UG)};
    // The one row: two users saving at once must not both insert it.
    db::Transacao tr(db, db::ReservaEscrita{{QStringLiteral("QORVA_PARAM")}});
    // COUNT(*) yields a row even for an empty table, so the result is used without a test.
    const qint64 linhas = db.primeiro(QStringLiteral("SELECT COUNT(*) FROM QORVA_PARAM"))->inteiro(0);
    if (linhas > 0) {
        // There is no WHERE because the table holds one row.
        db.executa({QStringLiteral("UPDATE QORVA_PARAM SET CTA_DISP = ?, CAD_RELAC_FICHA = ?, RUBZEROS = ?, LICANO = ?, "
                                   "MUNICIPIO = ?, CONTRATO_PAD = ?, FORMA_IMPORTA_ARQAUX = ?, PATH_ARQUIVO_EXEC_UG = ?"),
                    params});
    } else {
        db.executa({QStringLiteral("INSERT INTO QORVA_PARAM (CTA_DISP, CAD_RELAC_FICHA, RUBZEROS, LICANO, MUNICIPIO, "
                                   "CONTRATO_PAD, FORMA_IMPORTA_ARQAUX, PATH_ARQUIVO_EXEC_UG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    params});
    }
    tr.confirma();
}

QString textoAjudaArqAuxiliar()
{
    return QStringLiteral("Forma Antiga \"A\"\r\r(Buscar os arquivos anteriores e auxiliares do caminho dos arquivos "
                          "auxiliares gravados.)\r\rForma Nova \"N\"\r\r(Gerar arquivos de acordo com a importação no "
                          "banco de dados)");
}

} // namespace qorva::pad
