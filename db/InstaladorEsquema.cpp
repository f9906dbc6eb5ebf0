/*
 * Creates Firebird databases from SQL scripts held in the program's resources and adds missing
 * indexes and temporary tables to existing ones. An installation creates the empty file, splits
 * the script into statements and runs them one by one on a raw client attachment. The completion
 * path splits the same suite script but runs selected statements through db::Conexao, after
 * comparing their names with the system tables. Text is kept as QString and turned into WIN1252
 * just before it reaches the client library, and failures of the raw calls are thrown as
 * db::ErroBanco with the server's message.
 */
#include "InstaladorEsquema.h"

#include "Banco.h"
#include "MotorEmbutido.h"
#include "Win1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <ibase.h>

// Q_INIT_RESOURCE declares a global function, so it has to be used outside any namespace; hence
// this wrapper above qorva::schema.
static void iniciaRecursoEsquema() { Q_INIT_RESOURCE(schema); }

namespace qorva::schema {

// Scans the script once, character by character, gathering the current statement in `atual`.
// Comments, quoted text and SET TERM are tested before the terminator, so a terminator inside a
// comment or a quoted string does not end a statement.
QStringList divideScript(const QString &textoScript)
{
    QStringList instrucoes;
    QString terminador = QStringLiteral(";");
    QString atual;
    const qsizetype n = textoScript.size();
    qsizetype i = 0;
    auto fechaInstrucao = [&]() {
        const QString instrucao = atual.trimmed();
        atual.clear();
        if (instrucao.isEmpty())
            return;
        // COMMIT is compared as a whole statement and the SET forms by their beginning, whatever
        // follows them. They steer the isql tool and are not statements for the server, and
        // executaScript commits by itself.
        const QString maiusculas = instrucao.toUpper();
        if (maiusculas == QLatin1String("COMMIT") || maiusculas == QLatin1String("COMMIT WORK") ||
            maiusculas.startsWith(QLatin1String("SET SQL DIALECT")) || maiusculas.startsWith(QLatin1String("SET NAMES")) ||
            maiusculas.startsWith(QLatin1String("SET AUTODDL")))
            return;
        instrucoes << instrucao;
    };
    while (i < n) {
        const QChar c = textoScript.at(i);
        // Line comment.
        if (c == QLatin1Char('-') && i + 1 < n && textoScript.at(i + 1) == QLatin1Char('-')) {
            // Stops on the line break without consuming it, so the break still separates the words
            // before and after the comment.
            while (i < n && textoScript.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        // Block comment.
        if (c == QLatin1Char('/') && i + 1 < n && textoScript.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = textoScript.indexOf(QLatin1String("*/"), i + 2);
            // A block comment that is never closed swallows the rest of the script.
            i = fim < 0 ? n : fim + 2;
            continue;
        }
        // Quoted text or quoted identifier.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            atual += c;
            ++i;
            while (i < n) {
                atual += textoScript.at(i);
                if (textoScript.at(i) == c) {
                    // A doubled quote stands for one quote inside the text and does not close it:
                    // 'D''AGUA; 1' is copied whole, with its semicolon.
                    if (i + 1 < n && textoScript.at(i + 1) == c) {
                        atual += textoScript.at(i + 1);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        // SET TERM x <term> at the start of a statement.
        if (atual.trimmed().isEmpty() && textoScript.mid(i, 8).compare(QLatin1String("SET TERM"), Qt::CaseInsensitive) == 0) {
            // The line is closed by the terminator still in force. For "SET TERM ^ ;" the search
            // finds the semicolon, the text between is trimmed to "^", and from then on semicolons
            // inside a procedure body are ordinary characters until "SET TERM ; ^" switches back.
            const qsizetype fim = textoScript.indexOf(terminador, i + 8);
            const QString novoTerminador = textoScript.mid(i + 8, (fim < 0 ? n : fim) - i - 8).trimmed();
            i = fim < 0 ? n : fim + terminador.size();
            terminador = novoTerminador;
            atual.clear();
            continue;
        }
        if (textoScript.mid(i, terminador.size()) == terminador) {
            fechaInstrucao();
            i += terminador.size();
            continue;
        }
        atual += c;
        ++i;
    }
    // Keeps a last statement that has no terminator after it; blank remains are dropped.
    fechaInstrucao();
    return instrucoes;
}

namespace {
// Declared ahead because criaBase uses it before its definition.
QString textoStatus(const ISC_STATUS *status);
}

void criaBase(const QString &caminho)
{
    motor::prepara();
    ISC_STATUS_ARRAY status{};
    isc_db_handle dbh = 0;
    isc_tr_handle trh = 0;
    // The path goes inside a quoted SQL literal, so each single quote in it has to be doubled.
    QString escapado = caminho;
    escapado.replace(QLatin1Char('\''), QLatin1String("''"));
    const std::string sql = paraWin1252Std(
        QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'masterkey' PAGE_SIZE 8192 "
                       "DEFAULT CHARACTER SET WIN1252")
            .arg(escapado));
    // Both handles start at zero because no database exists yet. On success the call leaves dbh
    // attached to the new file, which is why it is detached below. The 3 is the SQL dialect.
    if (isc_dsql_execute_immediate(status, &dbh, &trh, 0, sql.c_str(), 3, nullptr)) {
        throw db::ErroBanco(QStringLiteral("Não foi possível criar a base de dados %1: %2").arg(caminho, textoStatus(status)));
    }
    isc_detach_database(status, &dbh);
}

namespace {

QString textoStatus(const ISC_STATUS *status)
{
    char trecho[512];
    // fb_interpret moves this pointer along the status vector and returns zero at its end, giving
    // one line of the message per call. The caller's array is not changed.
    const ISC_STATUS *p = status;
    QString mensagem;
    while (fb_interpret(trecho, sizeof trecho, &p))
        mensagem += deWin1252(std::string(trecho)) + QLatin1Char('\n');
    return mensagem.trimmed();
}

// A raw client attachment: procedure bodies hold ":variable" references that
// a statement layer with named parameters would take for placeholders.
class AnexoDireto {
public:
    AnexoDireto(const QString &caminho, const QString &usuario, const QString &senha)
    {
        motor::prepara();
        const std::string p = paraWin1252Std(caminho);
        std::string dpb;
        // The parameter block is a version byte followed by items of tag, length and bytes. The
        // length takes one byte, so a value can have at most 255 bytes.
        dpb += static_cast<char>(isc_dpb_version1);
        auto acrescenta = [&dpb](char item, const std::string &v) {
            dpb += item;
            dpb += static_cast<char>(v.size());
            dpb += v;
        };
        acrescenta(isc_dpb_user_name, paraWin1252Std(usuario));
        acrescenta(isc_dpb_password, paraWin1252Std(senha));
        acrescenta(isc_dpb_lc_ctype, "WIN1252");
        // When this throws, the destructor does not run, and there is no attachment to close.
        if (isc_attach_database(status_, 0, p.c_str(), &db_, static_cast<short>(dpb.size()), dpb.data()))
            throw db::ErroBanco(textoStatus(status_));
    }
    ~AnexoDireto()
    {
        if (db_)
            isc_detach_database(status_, &db_);
    }
    // Runs one statement and commits it. Firebird applies schema changes at commit, so a table has
    // to be committed before a later statement of the script can build on it.
    void executa(const QString &sql)
    {
        isc_tr_handle transacao = 0;
        if (isc_start_transaction(status_, &transacao, 1, &db_, 0, nullptr))
            throw db::ErroBanco(textoStatus(status_));
        const std::string texto = paraWin1252Std(sql);
        if (isc_dsql_execute_immediate(status_, &db_, &transacao, 0, texto.c_str(), 3, nullptr)) {
            // The message is read before the rollback, which gets a status vector of its own.
            const QString mensagem = textoStatus(status_);
            ISC_STATUS_ARRAY ignorado{};
            isc_rollback_transaction(ignorado, &transacao);
            throw db::ErroBanco(mensagem);
        }
        if (isc_commit_transaction(status_, &transacao))
            throw db::ErroBanco(textoStatus(status_));
    }

private:
    ISC_STATUS_ARRAY status_{};
    isc_db_handle db_ = 0;
};

} // namespace

// Stops at the first failing statement. The ones before it are already committed, so the database
// keeps them.
void executaScript(const QString &caminho, const QString &usuario, const QString &senha, const QString &textoScript)
{
    AnexoDireto anexo(caminho, usuario, senha);
    for (const QString &instrucao : divideScript(textoScript)) {
        try {
            anexo.executa(instrucao);
        } catch (const db::ErroBanco &e) {
            // Adds the first 300 characters of the statement to the message and passes both error
            // codes on.
            throw db::ErroBanco(e.mensagem() + QStringLiteral("\nComando: ") + instrucao.left(300), e.codigoSql(), e.codigoGds());
        }
    }
}

namespace {

QString textoScript(const QString &nome)
{
    // Has to come before the open, since the resource path exists only once the resource is
    // registered.
    iniciaRecursoEsquema();
    QFile f(QStringLiteral(":/qorva/db/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw db::ErroBanco(QStringLiteral("Script do esquema não encontrado: %1.").arg(nome));
    return QString::fromUtf8(f.readAll());
}

} // namespace

QString esquemaSuite() { return textoScript(QStringLiteral("schema.sql")); }

QString esquemaDefinicoes() { return textoScript(QStringLiteral("definicoes.sql")); }

void instalaEsquemaDefinicoes(const QString &caminho)
{
    // The script needs an existing database to attach to, so the empty file comes first.
    criaBase(caminho);
    executaScript(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), esquemaDefinicoes());
}

void instalaEsquemaSuite(const QString &caminho)
{
    criaBase(caminho);
    executaScript(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), esquemaSuite());
}

QStringList completaEsquemaSuite(const QString &caminho)
{
    db::Conexao d;
    d.abre(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    // Names are compared in upper case on both sides. `criadas` holds just the temporary tables
    // made in this call, and the grants further down depend on it.
    QSet<QString> indices, tabelas, criadas;
    d.paraCada({QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES")},
              [&](const db::Registro &r) { indices.insert(r.texto(0).toUpper()); });
    d.paraCada({QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS")},
              [&](const db::Registro &r) { tabelas.insert(r.texto(0).toUpper()); });
    // Captures the name after optional UNIQUE and ASC or DESC words: "CREATE UNIQUE DESCENDING
    // INDEX IX_A ON T (A)" gives IX_A.
    static const QRegularExpression criaIndice(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?INDEX\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression criaTemporaria(
        QStringLiteral("^\\s*CREATE\\s+GLOBAL\\s+TEMPORARY\\s+TABLE\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression concede(QStringLiteral("^\\s*GRANT\\s.*\\sON\\s+(\\w+)\\s+TO\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList feitos;
    // Walks the schema in its own order, so a temporary table is created before the indexes and
    // grants that follow it in the script. Other kinds of statement match no pattern and are
    // passed over.
    for (const QString &comando : divideScript(esquemaSuite())) {
        QRegularExpressionMatch m = criaIndice.match(comando);
        if (m.hasMatch() && !indices.contains(m.captured(1).toUpper())) {
            d.executa(comando);
            feitos << m.captured(1).toUpper();
            continue;
        }
        m = criaTemporaria.match(comando);
        if (m.hasMatch() && !tabelas.contains(m.captured(1).toUpper())) {
            d.executa(comando);
            criadas.insert(m.captured(1).toUpper());
            feitos << m.captured(1).toUpper();
            continue;
        }
        // A table made here gets the suite account's rights the schema gives it.
        m = concede.match(comando);
        // Grants on tables that were already there are not run again, and grants are not listed in
        // the answer.
        if (m.hasMatch() && criadas.contains(m.captured(1).toUpper()))
            d.executa(comando);
    }
    d.fecha();
    return feitos;
}

} // namespace qorva::schema
