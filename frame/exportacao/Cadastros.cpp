/*
 * Reads the entity, group, supplier and client registers through the connection the caller passes
 * in. Most queries are fixed text; the supplier one is assembled from whichever criteria are
 * filled in. Building that statement is separate from running it, so it can be obtained without a
 * database.
 */
#include "Cadastros.h"

#include "BaseDados.h"
#include "funcoes.h"

#include <QStringList>

namespace qorva::exportacao {

namespace {

// Cuts every character up to code 32 from both ends, so tabs and line breaks go as well as blanks;
// a text made only of these comes back empty.
QString semControlesNasPontas(const QString &s)
{
    qsizetype i = 0;
    qsizetype f = s.size();
    while (i < f && s.at(i).unicode() <= 32)
        ++i;
    while (f > i && s.at(f - 1).unicode() <= 32)
        --f;
    return s.mid(i, f - i);
}

// Only a to z change; accented letters stay as typed.
QString maiusculasAscii(QString s)
{
    for (QChar &c : s) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return s;
}

} // namespace

std::vector<db::Registro> ListaEntidades(db::Conexao &db)
{
    return db.consulta(QStringLiteral("select EMPRESA, NOME, CODMUNTCE from TABEMPRESA order by EMPRESA"));
}

std::vector<db::Registro> ListaGrupos(db::Conexao &db)
{
    return db.consulta(QStringLiteral("select GRUPO, DESCRICAO  from TABEMPGRUPO\norder by GRUPO"));
}

// Each filled criterion adds one condition together with its own bound value, and all of them are
// joined with AND. With no criterion the WHERE is left out and every supplier is returned.
db::Sql MontaConsultaFornecedor(const QString &nome, const QString &cnpj, int tag, const QString &codifLista)
{
    std::vector<db::Sql> condicoes;
    if (!TextoVazio(nome)) {
        // Words before a ";" are trimmed; the first is a prefix, later ones
        // may stand anywhere in the name.
        QStringList palavras = nome.split(QLatin1Char(';'));
        // The loop stops before the last word, which keeps its blanks as typed. "silva; ltda ;me"
        // gives the patterns SILVA%, %LTDA% and %ME%.
        for (qsizetype i = 0; i + 1 < palavras.size(); ++i)
            palavras[i] = semControlesNasPontas(palavras[i]);
        for (qsizetype i = 0; i < palavras.size(); ++i) {
            QString padrao = maiusculasAscii(palavras[i]) + QLatin1Char('%');
            if (i > 0)
                padrao.prepend(QLatin1Char('%'));
            condicoes.emplace_back(QStringLiteral("(Upper(NOME) like cast(? as varchar(250)))"), db::Valores{padrao});
        }
    }
    if (!TextoVazio(cnpj)) {
        condicoes.emplace_back(QStringLiteral("INSMF = ?"), db::Valores{cnpj});
    }
    if (tag == 99)
        condicoes.emplace_back(QStringLiteral("CODTIP = '02' "));
    if (!TextoVazio(codifLista))
        condicoes.emplace_back(codifLista);
    db::Sql c = QStringLiteral("select CODIF,NOME,INSMF,ENDER,CEPCI FROM DESFOR D ");
    if (!condicoes.empty())
        c += QStringLiteral(" WHERE ") + db::Sql::junta(condicoes, QStringLiteral(" AND "));
    return c;
}

std::vector<db::Registro> ListaFornecedores(db::Conexao &db, const QString &nome, const QString &cnpj, int tag,
                                       const QString &codifLista)
{
    return db.consulta(MontaConsultaFornecedor(nome, cnpj, tag, codifLista));
}

std::optional<ClienteSistema> LeCliente(db::Conexao &db)
{
    // The inner join drops a client row whose entity is not registered, and the result is then
    // nullopt.
    const auto row = db.primeiro(QStringLiteral("SELECT TABEMPRESA.TIPO, CADCLI.CLNT1, CADCLI.MEXER FROM CADCLI "
                                             "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
    if (!row)
        return std::nullopt;
    return ClienteSistema{AnoDoExercicio(row->texto(QStringLiteral("MEXER"))), row->texto(QStringLiteral("CLNT1"))};
}

} // namespace qorva::exportacao
