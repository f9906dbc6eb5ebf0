#include "InstaladorEsquema.h"

#include "Banco.h"
#include "MotorEmbutido.h"
#include "Win1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <ibase.h>

static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace qorva::schema {

QStringList divideScript(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&]() {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty())
            return;
        const QString upper = stmt.toUpper();
        if (upper == QLatin1String("COMMIT") || upper == QLatin1String("COMMIT WORK") ||
            upper.startsWith(QLatin1String("SET SQL DIALECT")) || upper.startsWith(QLatin1String("SET NAMES")) ||
            upper.startsWith(QLatin1String("SET AUTODDL")))
            return;
        out << stmt;
    };
    while (i < n) {
        const QChar c = script.at(i);
        // Line comment.
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        // Block comment.
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        // Quoted text or quoted identifier.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            current += c;
            ++i;
            while (i < n) {
                current += script.at(i);
                if (script.at(i) == c) {
                    if (i + 1 < n && script.at(i + 1) == c) {
                        current += script.at(i + 1);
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
        if (current.trimmed().isEmpty() && script.mid(i, 8).compare(QLatin1String("SET TERM"), Qt::CaseInsensitive) == 0) {
            const qsizetype end = script.indexOf(term, i + 8);
            const QString newTerm = script.mid(i + 8, (end < 0 ? n : end) - i - 8).trimmed();
            i = end < 0 ? n : end + term.size();
            term = newTerm;
            current.clear();
            continue;
        }
        if (script.mid(i, term.size()) == term) {
            flush();
            i += term.size();
            continue;
        }
        current += c;
        ++i;
    }
    flush();
    return out;
}

namespace {
QString statusText(const ISC_STATUS *status);
}

void criaBase(const QString &path)
{
    motor::prepara();
    ISC_STATUS_ARRAY status{};
    isc_db_handle dbh = 0;
    isc_tr_handle trh = 0;
    QString escaped = path;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    const std::string sql = paraWin1252Std(
        QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'masterkey' PAGE_SIZE 8192 "
                       "DEFAULT CHARACTER SET WIN1252")
            .arg(escaped));
    if (isc_dsql_execute_immediate(status, &dbh, &trh, 0, sql.c_str(), 3, nullptr)) {
        throw db::ErroBanco(QStringLiteral("Não foi possível criar a base de dados %1: %2").arg(path, statusText(status)));
    }
    isc_detach_database(status, &dbh);
}

namespace {

QString statusText(const ISC_STATUS *status)
{
    char buf[512];
    const ISC_STATUS *p = status;
    QString msg;
    while (fb_interpret(buf, sizeof buf, &p))
        msg += deWin1252(std::string(buf)) + QLatin1Char('\n');
    return msg.trimmed();
}

// A raw client attachment: procedure bodies hold ":variable" references that
// a statement layer with named parameters would take for placeholders.
class RawAttachment {
public:
    RawAttachment(const QString &path, const QString &user, const QString &password)
    {
        motor::prepara();
        const std::string p = paraWin1252Std(path);
        std::string dpb;
        dpb += static_cast<char>(isc_dpb_version1);
        auto add = [&dpb](char tag, const std::string &v) {
            dpb += tag;
            dpb += static_cast<char>(v.size());
            dpb += v;
        };
        add(isc_dpb_user_name, paraWin1252Std(user));
        add(isc_dpb_password, paraWin1252Std(password));
        add(isc_dpb_lc_ctype, "WIN1252");
        if (isc_attach_database(status_, 0, p.c_str(), &db_, static_cast<short>(dpb.size()), dpb.data()))
            throw db::ErroBanco(statusText(status_));
    }
    ~RawAttachment()
    {
        if (db_)
            isc_detach_database(status_, &db_);
    }
    void execute(const QString &sql)
    {
        isc_tr_handle tr = 0;
        if (isc_start_transaction(status_, &tr, 1, &db_, 0, nullptr))
            throw db::ErroBanco(statusText(status_));
        const std::string text = paraWin1252Std(sql);
        if (isc_dsql_execute_immediate(status_, &db_, &tr, 0, text.c_str(), 3, nullptr)) {
            const QString msg = statusText(status_);
            ISC_STATUS_ARRAY ignore{};
            isc_rollback_transaction(ignore, &tr);
            throw db::ErroBanco(msg);
        }
        if (isc_commit_transaction(status_, &tr))
            throw db::ErroBanco(statusText(status_));
    }

private:
    ISC_STATUS_ARRAY status_{};
    isc_db_handle db_ = 0;
};

} // namespace

void executaScript(const QString &path, const QString &user, const QString &password, const QString &script)
{
    RawAttachment att(path, user, password);
    for (const QString &stmt : divideScript(script)) {
        try {
            att.execute(stmt);
        } catch (const db::ErroBanco &e) {
            throw db::ErroBanco(e.mensagem() + QStringLiteral("\nComando: ") + stmt.left(300), e.codigoSql(), e.codigoGds());
        }
    }
}

namespace {

QString script(const QString &nome)
{
    initSchemaResource();
    QFile f(QStringLiteral(":/qorva/db/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw db::ErroBanco(QStringLiteral("Script do esquema não encontrado: %1.").arg(nome));
    return QString::fromUtf8(f.readAll());
}

} // namespace

QString esquemaSuite() { return script(QStringLiteral("schema.sql")); }

QString esquemaDefinicoes() { return script(QStringLiteral("definicoes.sql")); }

void instalaEsquemaDefinicoes(const QString &path)
{
    criaBase(path);
    executaScript(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), esquemaDefinicoes());
}

void instalaEsquemaSuite(const QString &path)
{
    criaBase(path);
    executaScript(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), esquemaSuite());
}

QStringList completaEsquemaSuite(const QString &path)
{
    db::Conexao d;
    d.abre(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    QSet<QString> indices, tabelas, criadas;
    d.paraCada({QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES")},
              [&](const db::Registro &r) { indices.insert(r.texto(0).toUpper()); });
    d.paraCada({QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS")},
              [&](const db::Registro &r) { tabelas.insert(r.texto(0).toUpper()); });
    static const QRegularExpression criaIndice(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?INDEX\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression criaTemporaria(
        QStringLiteral("^\\s*CREATE\\s+GLOBAL\\s+TEMPORARY\\s+TABLE\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression concede(QStringLiteral("^\\s*GRANT\\s.*\\sON\\s+(\\w+)\\s+TO\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList feitos;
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
        if (m.hasMatch() && criadas.contains(m.captured(1).toUpper()))
            d.executa(comando);
    }
    d.fecha();
    return feitos;
}

} // namespace qorva::schema
