// Development tool over a suite folder (KVOL.INI and the databases): one
// report statement builder run, printing the statement, its bound values and
// its rows; or one of the reports the windows print, computed by its model,
// laid out by its layout and written as PDF.

#include "AppError.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "Encerramento.h"
#include "LinhaDeComando.h"
#include "CabecalhoRelatorio.h"
#include "ImpressaoRcl.h"
#include "ImpressaoRgf1.h"
#include "Montagem.h"
#include "RelatoriosAnexos.h"
#include "RelatoriosRGF.h"
#include "Saidas.h"
#include "SqlRelatorios.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <functional>
#include <optional>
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
    texto << QStringLiteral("   ou: relatorio_run --home PASTA --relatorio NOME [OPÇÕES] --pdf ARQUIVO");
    texto << QStringLiteral("  rcl --mes MM");
    texto << QStringLiteral("  rgf1 --mes MM | --consorcio \"<período>\"  [--entidade C|E|L|UG] [--unidade N]");
    texto << QStringLiteral("  saude|ensino1|ensino2|rreo4 [--entidade N] [--de dd/mm/aaaa] [--ate dd/mm/aaaa]");
    texto << QStringLiteral("  vereadores [--entidade N] [--de dd/mm/aaaa] [--ate dd/mm/aaaa] [--habitantes N]");
    texto << QStringLiteral("  rgf3|rgf5|rgf6|rgf7 [--poder executivo|legislativo|rpps]");
    texto << QStringLiteral("  rgf4 --periodo N [--semestre]  (quadrimestre 1 a 3, ou semestre 1 a 2)");
    texto << QStringLiteral("  Construtores:");
    texto << QStringLiteral("  ENTIDADE vazia (\"\") para todas; INICIO e FIM como dd/mm/aaaa; CODIGO o anexo ou o tipo.");
    for (const Construtor &c : construtores())
        texto << QStringLiteral("  ") + assinatura(c);
    return linha::uso(problem, texto.join(QLatin1Char('\n')));
}

QString celula(const db::Row &r, int i)
{
    if (r.isNull(i))
        return QStringLiteral("NULL");
    return std::holds_alternative<QByteArray>(r.value(i)) ? linha::mostra(r.value(i)) : r.text(i).trimmed();
}

// The reports the tool prints and the options each takes besides --pdf.
const QStringList &nomesRelatorios()
{
    static const QStringList n = {QStringLiteral("rcl"),        QStringLiteral("rgf1"),  QStringLiteral("saude"),
                                  QStringLiteral("ensino1"),
                                  QStringLiteral("ensino2"),    QStringLiteral("vereadores"),
                                  QStringLiteral("rgf3"),       QStringLiteral("rgf4"),  QStringLiteral("rgf5"),
                                  QStringLiteral("rgf6"),       QStringLiteral("rgf7"),  QStringLiteral("rreo4")};
    return n;
}

QStringList opcoesDe(const QString &nome)
{
    if (nome == QLatin1String("rcl"))
        return {QStringLiteral("--mes")};
    if (nome == QLatin1String("rgf1"))
        return {QStringLiteral("--mes"), QStringLiteral("--consorcio"), QStringLiteral("--entidade"),
                QStringLiteral("--unidade")};
    if (nome == QLatin1String("rgf4"))
        return {QStringLiteral("--periodo"), QStringLiteral("--semestre")};
    if (nome.startsWith(QLatin1String("rgf")))
        return {QStringLiteral("--poder")};
    QStringList o{QStringLiteral("--entidade"), QStringLiteral("--de"), QStringLiteral("--ate")};
    if (nome == QLatin1String("vereadores"))
        o << QStringLiteral("--habitantes");
    return o;
}

// A whole number of the text, or nothing.
std::optional<qint64> inteiro(const QString &v)
{
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// --relatorio: the window's run without the window, written to the PDF.
int relatorioPdf(const QString &home, const QStringList &args, int &argc, char **argv)
{
    QString nome, pdf, mes, entidade, de, ate, habitantes, poder, periodo, consorcio, unidade;
    bool semestre = false;
    QStringList dadas;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (a == QLatin1String("--home")) {
            ++i;
            continue;
        }
        if (a == QLatin1String("--semestre")) {
            semestre = true;
            dadas << a;
            continue;
        }
        QString *destino = nullptr;
        if (a == QLatin1String("--relatorio"))
            destino = &nome;
        else if (a == QLatin1String("--pdf"))
            destino = &pdf;
        else if (a == QLatin1String("--mes"))
            destino = &mes;
        else if (a == QLatin1String("--entidade"))
            destino = &entidade;
        else if (a == QLatin1String("--de"))
            destino = &de;
        else if (a == QLatin1String("--ate"))
            destino = &ate;
        else if (a == QLatin1String("--habitantes"))
            destino = &habitantes;
        else if (a == QLatin1String("--poder"))
            destino = &poder;
        else if (a == QLatin1String("--periodo"))
            destino = &periodo;
        else if (a == QLatin1String("--consorcio"))
            destino = &consorcio;
        else if (a == QLatin1String("--unidade"))
            destino = &unidade;
        else
            return usage(QStringLiteral("Opção desconhecida: %1").arg(a));
        if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--")))
            return usage(QStringLiteral("Falta o valor de %1.").arg(a));
        *destino = args[++i];
        if (a != QLatin1String("--relatorio") && a != QLatin1String("--pdf"))
            dadas << a;
    }
    if (!nomesRelatorios().contains(nome))
        return usage(QStringLiteral("Relatório desconhecido: %1").arg(nome));
    if (pdf.isEmpty())
        return usage(QStringLiteral("Informe o arquivo PDF com --pdf."));
    for (const QString &o : dadas)
        if (!opcoesDe(nome).contains(o))
            return usage(QStringLiteral("%1 não recebe %2.").arg(nome, o));

    // Checked before any database is opened: a wrong call writes nothing.
    const bool pessoal = nome == QLatin1String("rgf1");
    int mesRef = 0;
    if (nome == QLatin1String("rcl") || (pessoal && consorcio.isEmpty())) {
        const auto m = inteiro(mes);
        if (!m || *m < 1 || *m > 12)
            return usage(QStringLiteral("Mês inválido: \"%1\" (use 01 a 12).").arg(mes));
        mesRef = static_cast<int>(*m);
    }
    // The personnel annex: the window's choices, checked as the window lists them.
    rgf1::EscolhaRgf1 escolhaRgf1;
    if (pessoal) {
        if (!consorcio.isEmpty()) {
            if (!mes.isEmpty())
                return usage(QStringLiteral("--mes não vale com --consorcio."));
            if (!rgf1::ItensQuadrimestre().contains(consorcio) && !rgf1::ItensSemestre().contains(consorcio))
                return usage(QStringLiteral("Período inválido: \"%1\" (use \"%2\").")
                                 .arg(consorcio, (rgf1::ItensQuadrimestre() + rgf1::ItensSemestre())
                                                     .join(QStringLiteral("\", \""))));
        }
        const QString filtro = entidade.isEmpty() ? QStringLiteral("C") : entidade.toUpper();
        if (!QStringList{"C", "E", "L", "UG"}.contains(filtro))
            return usage(QStringLiteral("Entidade inválida: %1 (use C, E, L ou UG).").arg(entidade));
        const auto codigo = inteiro(unidade);
        if (filtro == QLatin1String("UG") && (!codigo || *codigo < 0))
            return usage(QStringLiteral("Informe --unidade com o código da Unidade Gestora para a entidade UG."));
        if (filtro != QLatin1String("UG") && !unidade.isEmpty())
            return usage(QStringLiteral("--unidade vale com --entidade UG."));
        escolhaRgf1.mes = mesRef;
        escolhaRgf1.consorcio = !consorcio.isEmpty();
        escolhaRgf1.semestre = rgf1::ItensSemestre().contains(consorcio);
        escolhaRgf1.periodo = static_cast<int>(
            (escolhaRgf1.semestre ? rgf1::ItensSemestre() : rgf1::ItensQuadrimestre()).indexOf(consorcio) + 1);
        escolhaRgf1.filtro = *rgf1::FiltroDaLetra(filtro);
        entidade.clear();
    }
    if (!relatorios::CodigoEntidadeValido(entidade))
        return usage(relatorios::kCodigoEntidadeInvalido);
    QDate dtIni, dtFim;
    for (auto [texto, data] : {std::pair{&de, &dtIni}, std::pair{&ate, &dtFim}}) {
        if (texto->isEmpty())
            continue;
        *data = QDate::fromString(*texto, QStringLiteral("dd/MM/yyyy"));
        if (!data->isValid())
            return usage(QStringLiteral("Data inválida: %1 (use dd/mm/aaaa)").arg(*texto));
    }
    if (dtIni.isValid() && dtFim.isValid() && dtIni > dtFim)
        return usage(QStringLiteral("A data inicial é posterior à final."));
    std::optional<qint64> numHabitantes;
    if (!habitantes.isEmpty()) {
        numHabitantes = inteiro(habitantes);
        if (!numHabitantes || *numHabitantes <= 0)
            return usage(QStringLiteral("Número de habitantes inválido: %1").arg(habitantes));
    }
    relatorios::Poder p = relatorios::Poder::Executivo;
    if (poder == QLatin1String("legislativo"))
        p = relatorios::Poder::Legislativo;
    else if (poder == QLatin1String("rpps"))
        p = relatorios::Poder::Rpps;
    else if (!poder.isEmpty() && poder != QLatin1String("executivo"))
        return usage(QStringLiteral("Poder inválido: %1 (executivo, legislativo ou rpps)").arg(poder));
    int mesDivida = 0;
    if (nome == QLatin1String("rgf4")) {
        const auto n = inteiro(periodo);
        if (!n || *n < 1 || *n > (semestre ? 2 : 3))
            return usage(semestre ? QStringLiteral("Semestre inválido: \"%1\" (1 ou 2).").arg(periodo)
                                  : QStringLiteral("Quadrimestre inválido: \"%1\" (1 a 3).").arg(periodo));
        mesDivida = relatorios::MesFinalDivida(semestre, static_cast<int>(*n));
    }

    // The PDF is drawn with the platform's fonts; no screen is needed. Made
    // only now, so that a wrong call prints its reason and nothing else.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return linha::executa([&]() -> int {
        setProgramFolder(QDir(home).absolutePath());
        Tdm dm{Tdm::ComPortaoEsquema{}};
        db::Database &db = dm.Conexao();
        const int ano = dm.Mexer.toInt();
        const relatorios::ParametrosAnexo par = relatorios::PeriodoDoAnexo(entidade, dtIni, dtFim, ano);
        // The header of the simple annexes: the entity typed, else the client.
        auto cabecalhoAnexo = [&](relatorio::Relatorio &r) {
            relatorios::EntidadeAnexo e;
            if (!entidade.isEmpty()) {
                const auto achada = relatorios::BuscaEntidade(db, entidade.toLongLong());
                if (!achada)
                    throw AppError(QStringLiteral("Entidade %1 não cadastrada.").arg(entidade));
                e = *achada;
            }
            relatorios::PreencheCabecalhoAnexo(r, db, e);
        };
        auto rotulo = [&](relatorio::Relatorio &r, const QString &t) { relatorios::PreencheCabecalhoRotulo(r, db, t); };

        std::optional<relatorio::Relatorio> r;
        if (nome == QLatin1String("rcl")) {
            r = rcl::ExecutaModelo1(db, rcl::conexaoAnteriorDe(dm),
                                    rcl::ItensMesReferencia()[mesRef - 1], programFolder());
            if (!r)
                return 1; // the run's own message was shown
        } else if (pessoal) {
            // The unit as the window lists it: its item and its type.
            if (escolhaRgf1.filtro == rgf1::FiltroEntidade::Unidade) {
                for (const rgf1::UnidadeGestora &u : rgf1::UnidadesGestoras(db))
                    if (inteiro(rgf1::CodigoUnidade(u.texto)) == inteiro(unidade)) {
                        escolhaRgf1.unidade = rgf1::CodigoUnidade(u.texto);
                        escolhaRgf1.tipoUnidade = u.tipo.trimmed().toInt();
                    }
                if (escolhaRgf1.unidade.isEmpty())
                    throw AppError(QStringLiteral("Unidade Gestora %1 não cadastrada.").arg(unidade));
            }
            if (rgf1::ConfereEscolha(escolhaRgf1) != rgf1::FaltaRgf1::Nada)
                return 1;
            r = rgf1::ExecutaRgf1(
                db, rcl::conexaoAnteriorDe(dm), [&dm]() -> db::Database & { return dm.ConexaoPCASP(); }, escolhaRgf1,
                programFolder());
            if (!r)
                return 1; // the run's own message was shown
        } else if (nome == QLatin1String("saude")) {
            r = relatorios::RelatorioAnexo3(relatorios::CalculaAnexoSaude(db, par), par);
            cabecalhoAnexo(*r);
        } else if (nome == QLatin1String("ensino1")) {
            r = relatorios::RelatorioAnexo1(relatorios::CalculaAnexoEnsino1(db, par), par);
            cabecalhoAnexo(*r);
        } else if (nome == QLatin1String("ensino2")) {
            db::Database *anterior = Tdm::AbreConexaoAnoAnterior(QString::number(ano - 1), QString())
                                         ? &dm.ConexaoAnt()
                                         : nullptr;
            r = relatorios::RelatorioAnexo2(relatorios::CalculaAnexoEnsino2(db, anterior, par), par);
            cabecalhoAnexo(*r);
        } else if (nome == QLatin1String("vereadores")) {
            // The amounts kept by the window; the population typed, else kept, else the client's.
            const relatorios::ConfiguracaoAnexo5 c =
                relatorios::LeConfiguracaoAnexo5(relatorios::ArquivoConfiguracaoAnexo5());
            relatorios::ParametrosVereadores v;
            v.a = c.a;
            v.c = c.c;
            if (numHabitantes)
                v.habitantes = *numHabitantes;
            else if (const auto kept = inteiro(c.habitantes); kept && *kept != 0)
                v.habitantes = *kept;
            else if (!dm.cliente().isNull(QStringLiteral("HABITANTES")))
                v.habitantes = dm.cliente().integer(QStringLiteral("HABITANTES"));
            r = relatorios::RelatorioAnexo5(relatorios::CalculaAnexoVereadores(db, par, v), par);
            cabecalhoAnexo(*r);
        } else if (nome == QLatin1String("rgf3")) {
            const auto a = relatorios::CalculaDispCaixa(db, p);
            r = relatorios::RelatorioDispCaixa(a);
            rotulo(*r, a.entidade);
        } else if (nome == QLatin1String("rgf4")) {
            const auto a = relatorios::CalculaDivida(db, mesDivida);
            r = relatorios::RelatorioDivida(a);
            rotulo(*r, a.entidade);
        } else if (nome == QLatin1String("rgf5")) {
            const auto a = relatorios::CalculaGarantia(db, p);
            r = relatorios::RelatorioGarantia(a);
            rotulo(*r, a.entidade);
        } else if (nome == QLatin1String("rgf6")) {
            const auto a = relatorios::CalculaOperCredito(db, p, ano);
            r = relatorios::RelatorioOperCredito(a);
            rotulo(*r, a.entidade);
        } else if (nome == QLatin1String("rgf7")) {
            const auto a = relatorios::CalculaRestos(db, p, ano);
            r = relatorios::RelatorioRestos(a);
            rotulo(*r, a.entidade);
        } else {
            const auto a = relatorios::CalculaRREO4(db, par);
            r = relatorios::RelatorioRREO4(a);
            cabecalhoAnexo(*r);
        }
        relatorio::GravaPdf(relatorio::Monta(*r), pdf);
        out(QStringLiteral("%1: %2").arg(nome, QFileInfo(pdf).absoluteFilePath()));
        return 0;
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts: a request to end leaves no file half written.
    encerramento::instala();
    QStringList todos;
    for (int i = 1; i < argc; ++i)
        todos << QString::fromLocal8Bit(argv[i]);
    if (todos.contains(QStringLiteral("--relatorio")) && !todos.contains(QStringLiteral("--sql"))) {
        const qsizetype h = todos.indexOf(QStringLiteral("--home"));
        const QString home = h >= 0 && h + 1 < todos.size() ? todos[h + 1] : QString();
        if (home.isEmpty())
            return usage(QStringLiteral("Informe --home."));
        return relatorioPdf(home, todos, argc, argv);
    }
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
        Tdm dm{Tdm::ComPortaoEsquema{}};
        out(QStringLiteral("-- ") + assinatura(*c));
        out(comando.text().trimmed() + QLatin1Char(';'));
        out(QStringLiteral("-- valores: %1").arg(comando.values().size()));
        for (std::size_t k = 0; k < comando.values().size(); ++k)
            out(QStringLiteral("%1\t%2").arg(k + 1).arg(linha::mostra(comando.values()[k])));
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
