// Development tool: one report statement builder run on the database of a
// suite folder (KVOL.INI and the databases), printing the statement, its bound
// values and its rows.

#include "AppError.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "LinhaDeComando.h"
#include "SqlRelatorios.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <functional>
#include <stdexcept>

using namespace qorva;
using linha::out;

namespace {

// What a builder takes, in its own order.
enum class Arg { Ano, Entidade, Inicio, Fim, Codigo };

struct Construtor {
    const char *nome;
    std::vector<Arg> args;
    std::function<db::Sql(int ano, const QString &entidade, const QDate &inicio, const QDate &fim,
                          const QString &codigo)>
        monta;
};

const std::vector<Construtor> &construtores()
{
    using namespace relatorios;
    static const std::vector<Construtor> c = {
        {"getSQLReceita_Anexos",
         {Arg::Ano, Arg::Entidade, Arg::Inicio, Arg::Fim, Arg::Codigo},
         [](int a, const QString &e, const QDate &i, const QDate &f, const QString &c) {
             return getSQLReceita_Anexos(a, e, i, f, c);
         }},
        {"getSQLReceitaFonte_Anexos",
         {Arg::Ano, Arg::Entidade, Arg::Inicio, Arg::Fim, Arg::Codigo},
         [](int a, const QString &e, const QDate &i, const QDate &f, const QString &c) {
             return getSQLReceitaFonte_Anexos(a, e, i, f, c);
         }},
        {"getSQLDespesa_Anexos",
         {Arg::Entidade, Arg::Inicio, Arg::Fim, Arg::Codigo},
         [](int, const QString &e, const QDate &i, const QDate &f, const QString &c) {
             return getSQLDespesa_Anexos(e, i, f, c);
         }},
        {"getSQLDespesaLiqComRendimentos",
         {Arg::Entidade, Arg::Inicio, Arg::Fim, Arg::Codigo},
         [](int, const QString &e, const QDate &i, const QDate &f, const QString &c) {
             return getSQLDespesaLiqComRendimentos(e, i, f, c);
         }},
        {"getSQLRetornoFUNDEB",
         {Arg::Entidade, Arg::Inicio, Arg::Fim},
         [](int, const QString &e, const QDate &i, const QDate &f, const QString &) {
             return getSQLRetornoFUNDEB(e, i, f);
         }},
        {"getSQLReceitaTotalMunicipio",
         {Arg::Ano, Arg::Inicio, Arg::Fim, Arg::Codigo},
         [](int a, const QString &, const QDate &i, const QDate &f, const QString &c) {
             return getSQLReceitaTotalMunicipio(a, i, f, c);
         }},
        {"getSQLRemuneracaoVereadoes",
         {Arg::Entidade, Arg::Inicio, Arg::Fim, Arg::Codigo},
         [](int, const QString &e, const QDate &i, const QDate &f, const QString &c) {
             return getSQLRemuneracaoVereadoes(e, i, f, c);
         }},
    };
    return c;
}

QString nomeArg(Arg a)
{
    switch (a) {
    case Arg::Ano:
        return QStringLiteral("ANO");
    case Arg::Entidade:
        return QStringLiteral("ENTIDADE");
    case Arg::Inicio:
        return QStringLiteral("INICIO");
    case Arg::Fim:
        return QStringLiteral("FIM");
    case Arg::Codigo:
        return QStringLiteral("CODIGO");
    }
    return {};
}

QString assinatura(const Construtor &c)
{
    QStringList partes{QString::fromLatin1(c.nome)};
    for (Arg a : c.args)
        partes << nomeArg(a);
    return partes.join(QLatin1Char(' '));
}

int usage(const QString &problem)
{
    QStringList texto{QStringLiteral("Uso: relatorio_run --home PASTA --sql CONSTRUTOR ARGUMENTOS...")};
    texto << QStringLiteral("  ENTIDADE vazia (\"\") para todas; INICIO e FIM como dd/mm/aaaa; CODIGO o anexo ou o tipo.");
    for (const Construtor &c : construtores())
        texto << QStringLiteral("  ") + assinatura(c);
    return linha::uso(problem, texto.join(QLatin1Char('\n')));
}

// A bound value or a cell as it is written: text quoted, null as NULL.
QString mostra(const db::Value &v)
{
    if (std::holds_alternative<db::Null>(v))
        return QStringLiteral("NULL");
    if (const auto *s = std::get_if<QString>(&v))
        return QLatin1Char('\'') + *s + QLatin1Char('\'');
    if (const auto *n = std::get_if<qint64>(&v))
        return QString::number(*n);
    if (const auto *d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 15);
    if (const auto *dec = std::get_if<Decimal>(&v))
        return QString::fromStdString(dec->toString());
    if (const auto *data = std::get_if<QDate>(&v))
        return data->toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto *dt = std::get_if<QDateTime>(&v))
        return dt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (const auto *b = std::get_if<QByteArray>(&v))
        return QStringLiteral("<%1 bytes>").arg(b->size());
    return {};
}

QString celula(const db::Row &r, int i)
{
    if (r.isNull(i))
        return QStringLiteral("NULL");
    return std::holds_alternative<QByteArray>(r.value(i)) ? mostra(r.value(i)) : r.text(i).trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage({});
    QString home, nome;
    QStringList valores;
    bool sql = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (sql) {
            valores << a;
            continue;
        }
        if (a == QLatin1String("--home"))
            home = i + 1 < args.size() ? args[++i] : QString();
        else if (a == QLatin1String("--sql")) {
            sql = true;
            nome = i + 1 < args.size() ? args[++i] : QString();
        } else
            return usage(QStringLiteral("Opção desconhecida: %1").arg(a));
    }
    if (home.isEmpty() || !sql || nome.isEmpty())
        return usage(QStringLiteral("Informe --home e --sql com o construtor e seus argumentos."));

    const Construtor *c = nullptr;
    for (const Construtor &k : construtores())
        if (nome == QLatin1String(k.nome))
            c = &k;
    if (!c)
        return usage(QStringLiteral("Construtor desconhecido: %1").arg(nome));
    if (valores.size() != static_cast<qsizetype>(c->args.size()))
        return usage(QStringLiteral("%1 recebe %2 argumentos: %3")
                         .arg(nome)
                         .arg(c->args.size())
                         .arg(assinatura(*c)));

    int ano = 0;
    QString entidade, codigo;
    QDate inicio, fim;
    for (std::size_t k = 0; k < c->args.size(); ++k) {
        const QString &v = valores[static_cast<qsizetype>(k)];
        switch (c->args[k]) {
        case Arg::Ano: {
            bool ok = false;
            ano = v.toInt(&ok);
            if (!ok || v.size() != 4)
                return usage(QStringLiteral("Ano inválido: %1").arg(v));
            break;
        }
        case Arg::Entidade:
            entidade = v;
            break;
        case Arg::Inicio:
        case Arg::Fim: {
            const QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                return usage(QStringLiteral("Data inválida: %1 (use dd/mm/aaaa)").arg(v));
            (c->args[k] == Arg::Inicio ? inicio : fim) = d;
            break;
        }
        case Arg::Codigo:
            codigo = v;
            break;
        }
    }

    // A code or an entity the builder does not take is a wrong call.
    db::Sql comando;
    try {
        comando = c->monta(ano, entidade, inicio, fim, codigo);
    } catch (const std::invalid_argument &) {
        return usage(QStringLiteral("Código não aceito por %1: %2").arg(nome, codigo));
    } catch (const AppError &e) {
        return usage(e.message());
    }

    return linha::executa([&]() -> int {
        setProgramFolder(QDir(home).absolutePath());
        Tdm dm;
        out(QStringLiteral("-- ") + assinatura(*c));
        out(comando.text().trimmed() + QLatin1Char(';'));
        out(QStringLiteral("-- valores: %1").arg(comando.values().size()));
        for (std::size_t k = 0; k < comando.values().size(); ++k)
            out(QStringLiteral("%1\t%2").arg(k + 1).arg(mostra(comando.values()[k])));
        int linhas = 0;
        bool cabecalho = false;
        out(QStringLiteral("-- linhas"));
        dm.Conexao().forEach(comando, [&](const db::Row &r) {
            if (!cabecalho) {
                QStringList nomes;
                for (int i = 0; i < r.columnCount(); ++i)
                    nomes << r.columnName(i);
                out(nomes.join(QLatin1Char('\t')));
                cabecalho = true;
            }
            QStringList campos;
            for (int i = 0; i < r.columnCount(); ++i)
                campos << celula(r, i);
            out(campos.join(QLatin1Char('\t')));
            ++linhas;
        });
        out(QStringLiteral("-- %1 linha(s)").arg(linhas));
        return 0;
    });
}
