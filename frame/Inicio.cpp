/*
 * Covers the start of the program: who the user is, whether the schema is recent enough, the
 * parameter row and who gets the parameters button. Both version checks run the same query and
 * word a refusal through mensagemVersaoBanco; one answers true or false and can show it, the other
 * returns the text. SemeiaParametros does not check the version itself. ParametrosVisivel judges
 * an identity such as doAmbiente reads.
 */
#include "Inicio.h"

#include "Banco.h"
#include "DestinoMensagens.h"
#include "funcoes.h"

#include <ibase.h>

namespace qorva {

IdentidadeUsuario IdentidadeUsuario::doAmbiente()
{
    IdentidadeUsuario u;
    u.codigo = qEnvironmentVariable("QORVA_USUARIO_CODIGO");
    u.nome = qEnvironmentVariable("QORVA_USUARIO_NOME");
    u.login = qEnvironmentVariable("QORVA_USUARIO_LOGIN");
    u.nivel = qEnvironmentVariable("QORVA_USUARIO_NIVEL").left(3);
    return u;
}

// An empty nroScript leaves the number out of the sentence about the current script.
QString mensagemVersaoBanco(const QString &nroScript)
{
    return QStringLiteral("Para utilizar essa versão do Gerador TCE! É necessário ATUALIZAR O TABDEF no mínimo para o script ") +
           QString::number(kScriptMinimo) + QStringLiteral(" !") + QLatin1Char('\r') +
           QStringLiteral("O script atual do seu banco de dados é ") + nroScript + QStringLiteral(".") +
           QLatin1Char('\r') + QStringLiteral("O módulo será finalizado!");
}

// A failing query, such as one on a database without VERSAO, is not caught here: the ErroBanco
// reaches the caller.
bool VerificaVersaoBanco(db::Conexao &db, bool mostra)
{
    const auto row = db.primeiro(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    const bool known = row && !row->nulo(0);
    if (known && row->inteiro(0) >= kScriptMinimo)
        return true;
    if (mostra)
        destinoMensagens()->mostra(TipoMensagem::Informacao, QStringLiteral("Atenção"),
                           mensagemVersaoBanco(known ? QString::number(row->inteiro(0)) : QString()),
                           BotaoMensagem::Ok);
    return false;
}

QString RecusaVersaoBanco(db::Conexao &db)
{
    std::optional<db::Registro> row;
    try {
        row = db.primeiro(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    } catch (const db::ErroBanco &e) {
        // Only an unknown table counts as a refusal, with row left empty; any other failure goes
        // on to the caller, so it is not mistaken for an old schema.
        if (!e.codigos().tem(isc_dsql_relation_err))
            throw;
    }
    const bool known = row && !row->nulo(0);
    // The minimum itself passes: 13244 gives an empty text, 13243 a refusal.
    if (known && row->inteiro(0) >= kScriptMinimo)
        return {};
    return mensagemVersaoBanco(known ? QString::number(row->inteiro(0)) : QString());
}

void SemeiaParametros(db::Conexao &db, const QDate &hoje)
{
    // Two programs starting at once on a new database must not both add it.
    db::Transacao tr(db, db::ReservaEscrita{{QStringLiteral("QORVA_PARAM")}});
    const auto param = db.primeiro(QStringLiteral("SELECT FIRST 1 SIAPC FROM QORVA_PARAM"));
    if (param) {
        // CHAR(1) keeps an emptied value as one blank.
        db.executa(QStringLiteral("UPDATE QORVA_PARAM SET SIAPC = 'F' WHERE SIAPC IS NULL OR SIAPC = ' '"));
    } else {
        // With no row in CADCLI, municipio stays null and the parameter row is still added.
        const auto cli = db.primeiro(QStringLiteral("SELECT FIRST 1 UPPER(CID) AS CID FROM CADCLI"));
        db::Valor municipio = db::Nulo{};
        if (cli)
            municipio = TiraAcento(cli->texto("CID"));
        // LICANO takes the year as text of at least four digits: 2024 gives "2024", 987 gives
        // "0987".
        db.executa({QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, CTA_DISP, CAD_RELAC_FICHA, RUBZEROS, LICANO, "
                                   "CONTRATO_PAD, MUNICIPIO) VALUES ('F', 'C', 'S', '000', ?, 'C', ?)"),
                    {QString::number(hoje.year()).rightJustified(4, QLatin1Char('0')), municipio}});
    }
    tr.confirma();
}

bool ParametrosVisivel(const QStringList &arguments, const IdentidadeUsuario &user)
{
    // One condition is enough. The size test must come before at(1), which needs that index to
    // exist; nivel must be exactly "1", so "10" does not match.
    return (arguments.size() > 1 && arguments.at(1) == QLatin1String("bewrqh")) ||
           user.nome == QLatin1String("VEDARU") || user.login.contains(QLatin1Char('@')) ||
           user.nivel == QLatin1String("1");
}

} // namespace qorva
