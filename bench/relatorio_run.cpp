// Development tool over a suite folder (KVOL.INI and the databases): one
// report statement builder run, printing the statement, its bound values and
// its rows; or one of the reports the windows print, computed by its model,
// laid out by its layout and written as PDF.

#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "Encerramento.h"
#include "LinhaDeComando.h"
#include "CabecalhoRelatorio.h"
#include "AnexoRcl.h"
#include "ImpressaoRcl.h"
#include "ImpressaoRgf1.h"
#include "Montagem.h"
#include "RelatoriosAnexos.h"
#include "RelatoriosRGF.h"
#include "Saidas.h"
#include "TextoRelatorio.h"
#include "SqlRelatorios.h"

#include <QCoreApplication>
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

// One entry of the builder table. The name is matched against the command line, and monta gives
// builders with different parameter lists one common signature, so main can call whichever was
// chosen in the same way.
struct Construtor {
    const char *nome;
    // Fixes both how many values must be typed after the name and the order in which main reads
    // them; assinatura prints it as the builder's help.
    std::vector<Arg> args;
    std::function<db::Sql(int ano, const QString &entidade, const QDate &inicio, const QDate &fim,
                          const QString &codigo)>
        monta;
};

// The table of builders the tool can run. It is built once, on the first call, and stays in place
// until the program ends, which lets main keep a pointer to an entry.
const std::vector<Construtor> &construtores()
{
    using namespace relatorios;
    // The args of an entry must match what its lambda forwards. A value missing from args is never
    // read, so the builder would get main's initial one: year 0, an empty text or a null date.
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
             // The builder takes no year, so the lambda leaves that parameter unnamed and main
             // passes the 0 it started with.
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
             // Here the entity is the parameter dropped: the statement is asked for by year,
             // period and code only.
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

// The label of an argument as the usage text shows it. A new Arg needs a case here, or its label
// comes out empty.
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

// The builder's name followed by its argument labels, for example "getSQLRetornoFUNDEB ENTIDADE
// INICIO FIM". Serves the usage text, the wrong-count message and the first line of a run's
// output.
QString assinatura(const Construtor &c)
{
    QStringList partes{QString::fromLatin1(c.nome)};
    for (Arg a : c.args)
        partes << nomeArg(a);
    return partes.join(QLatin1Char(' '));
}

// Reports a wrong call with the full help and returns the exit code, so that callers can end with
// "return usage(...)". The problem may be empty, as when the tool is called without arguments.
int usage(const QString &problem)
{
    QStringList texto{QStringLiteral("Uso: relatorio_run --home PASTA --sql CONSTRUTOR ARGUMENTOS...")};
    texto << QStringLiteral("   ou: relatorio_run --home PASTA --relatorio NOME [OPÇÕES] --pdf ARQUIVO");
    texto << QStringLiteral("  (--texto ARQUIVO no lugar de --pdf: o modelo do relatório como texto)");
    texto << QStringLiteral("  rcl --mes MM");
    texto << QStringLiteral("  rgf1 --mes MM | --consorcio \"<período>\"  [--entidade C|E|L|UG] [--unidade N]");
    texto << QStringLiteral("  saude|ensino1|ensino2|rreo4 [--entidade N] [--de dd/mm/aaaa] [--ate dd/mm/aaaa]");
    texto << QStringLiteral("  vereadores [--entidade N] [--de dd/mm/aaaa] [--ate dd/mm/aaaa] [--habitantes N]");
    texto << QStringLiteral("  rgf3|rgf5|rgf6|rgf7 [--poder executivo|legislativo|rpps]");
    texto << QStringLiteral("  rgf4 --periodo N [--semestre]  (quadrimestre 1 a 3, ou semestre 1 a 2)");
    texto << QStringLiteral("  Construtores:");
    texto << QStringLiteral("  ENTIDADE vazia (\"\") para todas; INICIO e FIM como dd/mm/aaaa; CODIGO o anexo ou o tipo.");
    // Listed from the table itself, so a builder added there appears in the help without a change
    // here.
    for (const Construtor &c : construtores())
        texto << QStringLiteral("  ") + assinatura(c);
    return linha::uso(problem, texto.join(QLatin1Char('\n')));
}

// One column of a row as printed. Null is tested first, before the value's type is looked at, so a
// null column shows as NULL and not as an empty text.
QString celula(const db::Registro &r, int i)
{
    if (r.nulo(i))
        return QStringLiteral("NULL");
    // Only byte arrays go through linha::mostra; other types are printed as their text, without
    // the spaces around it.
    return std::holds_alternative<QByteArray>(r.valor(i)) ? linha::mostra(r.valor(i)) : r.texto(i).trimmed();
}

// The reports the tool prints and the options each takes besides --pdf.
const QStringList &nomesRelatorios()
{
    // A name added here also needs its branch further on: an unmatched "rgf" name ends up as the
    // restos report in relatorioRgf, and any other unmatched name as RREO 4 in relatorioAnexo.
    static const QStringList n = {QStringLiteral("rcl"),        QStringLiteral("rgf1"),  QStringLiteral("saude"),
                                  QStringLiteral("ensino1"),
                                  QStringLiteral("ensino2"),    QStringLiteral("vereadores"),
                                  QStringLiteral("rgf3"),       QStringLiteral("rgf4"),  QStringLiteral("rgf5"),
                                  QStringLiteral("rgf6"),       QStringLiteral("rgf7"),  QStringLiteral("rreo4")};
    return n;
}

// The options a report accepts of its own. The order of the tests matters: rgf1 and rgf4 must be
// answered before the "rgf" prefix, which would give them --poder alone.
QStringList opcoesDe(const QString &nome)
{
    if (nome == QLatin1String("rcl"))
        return {QStringLiteral("--mes")};
    if (nome == QLatin1String("rgf1"))
        return {QStringLiteral("--mes"), QStringLiteral("--consorcio"), QStringLiteral("--entidade"),
                QStringLiteral("--unidade")};
    if (nome == QLatin1String("rgf4"))
        return {QStringLiteral("--periodo"), QStringLiteral("--semestre")};
    // With rgf1 and rgf4 already answered, this covers rgf3, rgf5, rgf6 and rgf7.
    if (nome.startsWith(QLatin1String("rgf")))
        return {QStringLiteral("--poder")};
    // The annexes by entity and period: saude, ensino1, ensino2, rreo4 and vereadores, the last
    // with the population besides.
    QStringList o{QStringLiteral("--entidade"), QStringLiteral("--de"), QStringLiteral("--ate")};
    if (nome == QLatin1String("vereadores"))
        o << QStringLiteral("--habitantes");
    return o;
}

// A whole number of the text, or nothing.
std::optional<qint64> inteiro(const QString &v)
{
    // The whole text has to be a number: "07" gives 7, while "7a" and an empty text give nothing.
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The options of --relatorio as given.
struct OpcoesRelatorio {
    // Kept as typed; an empty text stands for an option not given. The conversion and the range
    // checks come later, in confereRelatorio.
    QString nome, pdf, texto, mes, entidade, de, ate, habitantes, poder, periodo, consorcio, unidade;
    // The one option without a value, hence a flag and not a text.
    bool semestre = false;
    QStringList dadas; // the report's own options given, in order
};

// The options read; the usage's exit code when one is unknown, lacks its
// value or does not belong to the report.
std::optional<int> leOpcoesRelatorio(const QStringList &args, OpcoesRelatorio &o)
{
    // Ties each option that takes a value to the field that receives it. The pointers lead into o,
    // so the caller's structure is filled directly.
    const std::vector<std::pair<const char *, QString *>> destinos = {
        {"--relatorio", &o.nome},   {"--pdf", &o.pdf},           {"--texto", &o.texto},      {"--mes", &o.mes},
        {"--entidade", &o.entidade}, {"--de", &o.de},             {"--ate", &o.ate},
        {"--habitantes", &o.habitantes}, {"--poder", &o.poder},   {"--periodo", &o.periodo},
        {"--consorcio", &o.consorcio}, {"--unidade", &o.unidade}};
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (a == QLatin1String("--home")) {
            // main has already taken the folder from the same list, so its value is only stepped
            // over.
            ++i;
            continue;
        }
        // Handled before the table, since the step below would demand a value after it.
        if (a == QLatin1String("--semestre")) {
            o.semestre = true;
            o.dadas << a;
            continue;
        }
        QString *destino = nullptr;
        for (const auto &[opcao, campo] : destinos)
            if (a == QLatin1String(opcao))
                destino = campo;
        if (!destino)
            return usage(QStringLiteral("Opção desconhecida: %1").arg(a));
        // A following word that starts with "--" is taken as the next option: in "--mes --pdf
        // a.pdf" the month is reported as missing instead of becoming "--pdf". When an option is
        // repeated, its last value stays.
        if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--")))
            return usage(QStringLiteral("Falta o valor de %1.").arg(a));
        *destino = args[++i];
        // The report's name and the output file go with every report, so they are left out of the
        // list checked against opcoesDe.
        if (a != QLatin1String("--relatorio") && a != QLatin1String("--pdf") && a != QLatin1String("--texto"))
            o.dadas << a;
    }
    // Checked after the loop, so that the options may come in any order around --relatorio.
    if (!nomesRelatorios().contains(o.nome))
        return usage(QStringLiteral("Relatório desconhecido: %1").arg(o.nome));
    // The two are equal when both files are given or neither is; exactly one output has to be
    // chosen.
    if (o.pdf.isEmpty() == o.texto.isEmpty())
        return usage(QStringLiteral("Informe o arquivo PDF com --pdf."));
    // Possible only now that the report's name is known to be valid. For example, rgf3 with --mes
    // is refused, though --mes is a known option.
    for (const QString &d : o.dadas)
        if (!opcoesDe(o.nome).contains(d))
            return usage(QStringLiteral("%1 não recebe %2.").arg(o.nome, d));
    return std::nullopt;
}

// What the options ask, checked.
struct PedidoRelatorio {
    // True for rgf1 only; it selects confereRgf1 during the checks and relatorioRgf1 during the
    // run.
    bool pessoal = false;
    // From 1 to 12 where a month is required; stays 0 for the other reports and for rgf1 with
    // --consorcio.
    int mesRef = 0;
    rgf1::EscolhaRgf1 escolhaRgf1;
    QString entidade;
    // A date that was not typed stays null, which QDate reports as invalid.
    QDate dtIni, dtFim;
    // Nothing when not typed, which sends parametrosVereadores to its other sources.
    std::optional<qint64> habitantes;
    relatorios::Poder poder = relatorios::Poder::Executivo;
    // Filled for rgf4 alone.
    relatorios::PedidoDivida divida;
};

// The personnel annex: the window's choices, checked as the window lists them.
std::optional<int> confereRgf1(const OpcoesRelatorio &o, PedidoRelatorio &p)
{
    // The period's text takes the place of the month, so the two exclude each other. It must equal
    // an item of one of the two lists exactly.
    if (!o.consorcio.isEmpty()) {
        if (!o.mes.isEmpty())
            return usage(QStringLiteral("--mes não vale com --consorcio."));
        if (!rgf1::ItensQuadrimestre().contains(o.consorcio) && !rgf1::ItensSemestre().contains(o.consorcio))
            return usage(QStringLiteral("Período inválido: \"%1\" (use \"%2\").")
                             .arg(o.consorcio, (rgf1::ItensQuadrimestre() + rgf1::ItensSemestre())
                                                   .join(QStringLiteral("\", \""))));
    }
    // Without --entidade the choice is C; lower case is accepted, so "ug" counts as UG.
    const QString filtro = o.entidade.isEmpty() ? QStringLiteral("C") : o.entidade.toUpper();
    if (!QStringList{"C", "E", "L", "UG"}.contains(filtro))
        return usage(QStringLiteral("Entidade inválida: %1 (use C, E, L ou UG).").arg(o.entidade));
    const auto codigo = inteiro(o.unidade);
    // The unit's code must be a whole number of zero or more. Whether it is registered is looked
    // up in relatorioRgf1, once the database is open.
    if (filtro == QLatin1String("UG") && (!codigo || *codigo < 0))
        return usage(QStringLiteral("Informe --unidade com o código da Unidade Gestora para a entidade UG."));
    // A unit typed with another choice is refused, since the run would otherwise leave it out
    // without a word.
    if (filtro != QLatin1String("UG") && !o.unidade.isEmpty())
        return usage(QStringLiteral("--unidade vale com --entidade UG."));
    // confereRelatorio has set mesRef before calling here; it is 0 when a period was given.
    p.escolhaRgf1.mes = p.mesRef;
    p.escolhaRgf1.consorcio = !o.consorcio.isEmpty();
    const bool semestre = rgf1::ItensSemestre().contains(o.consorcio);
    p.escolhaRgf1.periodicidade = semestre ? relatorios::Periodicidade::Semestre : relatorios::Periodicidade::Quadrimestre;
    // The item's position in its list, counted from 1: the second item has index 1 and gives 2. A
    // text that is not in the list has index -1 and gives 0.
    p.escolhaRgf1.periodo = static_cast<int>(
        (semestre ? rgf1::ItensSemestre() : rgf1::ItensQuadrimestre()).indexOf(o.consorcio) + 1);
    // Dereferenced without a test, relying on the check above that leaves only C, E, L and UG.
    p.escolhaRgf1.filtro = *rgf1::FiltroDaLetra(filtro);
    // For this report --entidade holds a letter and not an entity's code. It is cleared because
    // confereComuns, which runs next, would check it as a code.
    p.entidade.clear();
    return std::nullopt;
}

// The entity, the period, the population, the power and the debt's period.
std::optional<int> confereComuns(const OpcoesRelatorio &o, PedidoRelatorio &p)
{
    // Runs for every report, with an empty text when no entity was typed or when confereRgf1
    // cleared it.
    if (!relatorios::CodigoEntidadeValido(p.entidade))
        return usage(relatorios::kCodigoEntidadeInvalido);
    // Both dates go through the same steps; the pointers write each result straight into the
    // request.
    for (auto [texto, data] : {std::pair{&o.de, &p.dtIni}, std::pair{&o.ate, &p.dtFim}}) {
        if (texto->isEmpty())
            continue;
        *data = QDate::fromString(*texto, QStringLiteral("dd/MM/yyyy"));
        // A day that does not exist, such as 31/02/2024, is refused here too.
        if (!data->isValid())
            return usage(QStringLiteral("Data inválida: %1 (use dd/mm/aaaa)").arg(*texto));
    }
    // Compared only when both ends were typed. Equal dates pass, as a period of one day.
    if (p.dtIni.isValid() && p.dtFim.isValid() && p.dtIni > p.dtFim)
        return usage(QStringLiteral("A data inicial é posterior à final."));
    if (!o.habitantes.isEmpty()) {
        p.habitantes = inteiro(o.habitantes);
        if (!p.habitantes || *p.habitantes <= 0)
            return usage(QStringLiteral("Número de habitantes inválido: %1").arg(o.habitantes));
    }
    // The request starts with Executivo, so an empty text and "executivo" both leave it as it is.
    // The words are compared as typed, with no change of case.
    if (o.poder == QLatin1String("legislativo"))
        p.poder = relatorios::Poder::Legislativo;
    else if (o.poder == QLatin1String("rpps"))
        p.poder = relatorios::Poder::Rpps;
    else if (!o.poder.isEmpty() && o.poder != QLatin1String("executivo"))
        return usage(QStringLiteral("Poder inválido: %1 (executivo, legislativo ou rpps)").arg(o.poder));
    // The period is mandatory for this report. "--periodo 3" passes as a four-month period but is
    // refused with --semestre, where 2 is the last.
    if (o.nome == QLatin1String("rgf4")) {
        const auto n = inteiro(o.periodo);
        if (!n || *n < 1 || *n > (o.semestre ? 2 : 3))
            return usage(o.semestre ? QStringLiteral("Semestre inválido: \"%1\" (1 ou 2).").arg(o.periodo)
                                    : QStringLiteral("Quadrimestre inválido: \"%1\" (1 a 3).").arg(o.periodo));
        p.divida = {o.semestre ? relatorios::Periodicidade::Semestre : relatorios::Periodicidade::Quadrimestre,
                    static_cast<int>(*n)};
    }
    return std::nullopt;
}

// Checked before any database is opened: a wrong call writes nothing.
std::optional<int> confereRelatorio(const OpcoesRelatorio &o, PedidoRelatorio &p)
{
    // Set first, because both the month's check and the choice of confereRgf1 depend on it.
    p.pessoal = o.nome == QLatin1String("rgf1");
    p.entidade = o.entidade;
    // The month is required by rcl, and by rgf1 when no --consorcio replaces it.
    if (o.nome == QLatin1String("rcl") || (p.pessoal && o.consorcio.isEmpty())) {
        const auto m = inteiro(o.mes);
        if (!m || *m < 1 || *m > 12)
            return usage(QStringLiteral("Mês inválido: \"%1\" (use 01 a 12).").arg(o.mes));
        p.mesRef = static_cast<int>(*m);
    }
    // Has to come before confereComuns, which expects the entity's field already free of the rgf1
    // letter.
    if (p.pessoal)
        if (const auto uso = confereRgf1(o, p))
            return uso;
    return confereComuns(o, p);
}

// The personnel annex as its window runs it; nothing when it refused or failed (told).
std::optional<relatorio::Relatorio> relatorioRgf1(Tdm &dm, const OpcoesRelatorio &o, PedidoRelatorio p)
{
    db::Conexao &db = dm.Conexao();
    // The unit as the window lists it: its item and its type.
    if (p.escolhaRgf1.filtro == rgf1::FiltroEntidade::Unidade) {
        // The codes are compared as numbers, so a typed "007" finds unit 7. confereRgf1 has made
        // sure that the typed one is a number; otherwise two unreadable codes would count as
        // equal.
        for (const rgf1::UnidadeGestora &u : rgf1::UnidadesGestoras(db))
            if (inteiro(rgf1::CodigoUnidade(u.texto)) == inteiro(o.unidade)) {
                // Keeps the code as written in the list and not as typed.
                p.escolhaRgf1.unidade = rgf1::CodigoUnidade(u.texto);
                // A type that is not a number becomes 0.
                p.escolhaRgf1.tipoUnidade = u.tipo.trimmed().toInt();
            }
        // Still empty means that no unit in the list matched.
        if (p.escolhaRgf1.unidade.isEmpty())
            throw ErroAplicacao(QStringLiteral("Unidade Gestora %1 não cadastrada.").arg(o.unidade));
    }
    // Any missing choice ends in an empty result, which relatorioPdf turns into exit code 1.
    if (rgf1::ConfereEscolha(p.escolhaRgf1) != rgf1::FaltaRgf1::Nada)
        return std::nullopt;
    // The PCASP connection is handed over as a function, so it is asked for only if the run calls
    // it.
    return rgf1::ExecutaRgf1(
        db, rcl::conexaoAnteriorDe(dm), [&dm]() -> db::Conexao & { return dm.ConexaoPCASP(); }, p.escolhaRgf1,
        pastaDoPrograma());
}

// The context of a checked request; a refusal ends the run with its message.
template <class T>
T aceito(Recusavel<T> r)
{
    // The refusal has to be tested before the value is taken. The exception leaves the report
    // functions and reaches linha::executa, inside which they run.
    if (!r.aceito())
        throw ErroAplicacao(r.mensagem());
    return std::move(r).valor();
}

// The councillors' parameters: the amounts kept by the window; the
// population typed, else kept, else the client's.
relatorios::ParametrosVereadores parametrosVereadores(Tdm &dm, const PedidoRelatorio &p)
{
    // Gathers what the councillors' annex needs besides entity and period. The amounts come from
    // the kept configuration and have no option on the command line.
    const relatorios::ConfiguracaoAnexo5 c = relatorios::LeConfiguracaoAnexo5(relatorios::ArquivoConfiguracaoAnexo5());
    relatorios::ParametrosVereadores v;
    v.a = c.a;
    v.c = c.c;
    // First source that has a number wins. A typed 20000 is used whatever is kept; a kept "0", an
    // empty or an unreadable text goes on to the client's record; if that is null too, the field
    // keeps its initial value.
    if (p.habitantes)
        v.habitantes = *p.habitantes;
    else if (const auto kept = inteiro(c.habitantes); kept && *kept != 0)
        v.habitantes = *kept;
    else if (!dm.cliente().nulo(QStringLiteral("HABITANTES")))
        v.habitantes = dm.cliente().inteiro(QStringLiteral("HABITANTES"));
    return v;
}

// A simple annex (health, education, councillors, RREO annex IV) under the
// header of the entity typed, else the client.
relatorio::Relatorio relatorioAnexo(Tdm &dm, const QString &nome, const PedidoRelatorio &p)
{
    db::Conexao &db = dm.Conexao();
    const int ano = dm.exercicio();
    // An empty entity becomes no entity at all, and not code 0. The conversion is not tested here
    // because confereComuns has already checked the text.
    const relatorios::PedidoAnexo pedido{
        p.entidade.isEmpty() ? std::nullopt : std::optional<qint64>(p.entidade.trimmed().toLongLong()), p.dtIni,
        p.dtFim, ano};
    // The calculations take this validated context and not the raw request, so a refused request
    // stops here, before any figure is computed.
    const auto ctx = aceito(relatorios::valida(db, pedido));
    const relatorios::ParametrosAnexo &par = ctx.parametros();
    relatorios::ServicosAnexo servicos{db, {}};
    relatorio::Relatorio r;
    if (nome == QLatin1String("saude")) {
        r = relatorios::RelatorioAnexo3(relatorios::CalculaAnexoSaude(ctx, servicos), par);
    } else if (nome == QLatin1String("ensino1")) {
        r = relatorios::RelatorioAnexo1(relatorios::CalculaAnexoEnsino1(ctx, servicos), par);
    } else if (nome == QLatin1String("ensino2")) {
        // Only ensino2 receives access to the year before. The connection is opened when the
        // calculation asks for it: for 2024 it tries 2023, and a null pointer tells that it could
        // not be opened.
        servicos.anterior = [&dm, ano]() -> db::Conexao * {
            return Tdm::AbreConexaoAnoAnterior(ano - 1, QString()) ? &dm.ConexaoAnt() : nullptr;
        };
        r = relatorios::RelatorioAnexo2(relatorios::CalculaAnexoEnsino2(ctx, servicos), par);
    } else if (nome == QLatin1String("vereadores")) {
        // The same request is validated again together with the councillors' parameters, which
        // have their own grounds for refusal.
        const auto v = aceito(relatorios::valida(db, relatorios::PedidoVereadores{pedido, parametrosVereadores(dm, p)}));
        r = relatorios::RelatorioAnexo5(relatorios::CalculaAnexoVereadores(v, servicos), par);
    } else {
        // What remains of the accepted names is rreo4; its layout takes no parameters of the
        // annex.
        r = relatorios::RelatorioRREO4(relatorios::CalculaRREO4(ctx, servicos));
    }
    // A typed entity that is not registered ends the run before a header is filled for it.
    if (pedido.entidade && !relatorios::BuscaEntidade(db, *pedido.entidade))
        throw ErroAplicacao(QStringLiteral("Entidade %1 não cadastrada.").arg(p.entidade));
    // Comes last because each branch above replaces r as a whole; a header filled earlier would be
    // lost.
    relatorios::PreencheCabecalhoAnexo(r, db, ctx.entidade());
    return r;
}

// A fiscal-management annex (rgf3 to rgf7) under its power's label.
relatorio::Relatorio relatorioRgf(Tdm &dm, const QString &nome, const PedidoRelatorio &p)
{
    db::Conexao &db = dm.Conexao();
    const relatorios::ServicosAnexo servicos{db, {}};
    // Takes the finished report, fills the header from the entity label found by the calculation
    // and returns it, so the branches below share this last step.
    auto comRotulo = [&db](relatorio::Relatorio r, const QString &entidade) {
        relatorios::PreencheCabecalhoRotulo(r, db, entidade);
        return r;
    };
    // Handled apart, before the common context: this annex is validated by its period, the others
    // by power and fiscal year.
    if (nome == QLatin1String("rgf4")) {
        const auto a = relatorios::CalculaDivida(aceito(relatorios::valida(db, p.divida)), servicos);
        return comRotulo(relatorios::RelatorioDivida(a), a.entidade);
    }
    const auto ctx = aceito(relatorios::valida(db, relatorios::PedidoPoder{p.poder, dm.exercicio()}));
    if (nome == QLatin1String("rgf3")) {
        const auto a = relatorios::CalculaDispCaixa(ctx, servicos);
        return comRotulo(relatorios::RelatorioDispCaixa(a), a.entidade);
    }
    if (nome == QLatin1String("rgf5")) {
        const auto a = relatorios::CalculaGarantia(ctx, servicos);
        return comRotulo(relatorios::RelatorioGarantia(a), a.entidade);
    }
    if (nome == QLatin1String("rgf6")) {
        const auto a = relatorios::CalculaOperCredito(ctx, servicos);
        return comRotulo(relatorios::RelatorioOperCredito(a), a.entidade);
    }
    // rgf7, the one name left after the tests above.
    const auto a = relatorios::CalculaRestos(ctx, servicos);
    return comRotulo(relatorios::RelatorioRestos(a), a.entidade);
}

// --relatorio: the window's run without the window, written to the PDF (or its model as text).
int relatorioPdf(const QString &home, const QStringList &args, int &argc, char **argv)
{
    // Runs in a fixed order: read the options, check them, create the application, then open the
    // suite. The two checks return the usage's exit code before anything is opened.
    OpcoesRelatorio o;
    if (const auto uso = leOpcoesRelatorio(args, o))
        return *uso;
    PedidoRelatorio p;
    if (const auto uso = confereRelatorio(o, p))
        return *uso;

    // The PDF is drawn with the platform's fonts; no screen is needed. Made
    // only now, so that a wrong call prints its reason and nothing else.
    linha::semTela();
    // Qt holds on to argc by reference, which is why it is passed that way from main. The object
    // must live through the whole run, since the fonts depend on it.
    QGuiApplication app(argc, argv);
    return linha::executa([&]() -> int {
        Tdm dm = linha::abreSuite(home);
        std::optional<relatorio::Relatorio> r;
        // The order counts: rgf1 also starts with "rgf", so the personnel annex is tested before
        // the prefix.
        if (o.nome == QLatin1String("rcl"))
            r = rcl::ExecutaModelo1(dm.Conexao(), rcl::conexaoAnteriorDe(dm), p.mesRef, pastaDoPrograma());
        else if (p.pessoal)
            r = relatorioRgf1(dm, o, p);
        else if (o.nome.startsWith(QLatin1String("rgf")))
            r = relatorioRgf(dm, o.nome, p);
        else
            r = relatorioAnexo(dm, o.nome, p);
        if (!r)
            return 1; // the run's own message was shown
        // leOpcoesRelatorio let exactly one file through, so an empty text path means that the PDF
        // was asked for. The text is written from the report's model, without laying out pages.
        if (!o.texto.isEmpty()) {
            if (!linha::gravaTextoDoRelatorio(*r, o.texto)) {
                linha::err(QStringLiteral("Não foi possível gravar %1.").arg(o.texto));
                return 1;
            }
            out(QStringLiteral("%1: %2").arg(o.nome, QFileInfo(o.texto).absoluteFilePath()));
            return 0;
        }
        // Monta turns the model into laid-out pages and GravaPdf writes them.
        relatorio::GravaPdf(relatorio::Monta(*r), o.pdf);
        out(QStringLiteral("%1: %2").arg(o.nome, QFileInfo(o.pdf).absoluteFilePath()));
        return 0;
    });
}

} // namespace

// Chooses between the two uses of the tool. With --relatorio and no --sql it hands over to
// relatorioPdf; otherwise it reads a builder and its arguments, builds the statement and lists its
// rows.
int main(int argc, char **argv)
{
    // Before any thread starts: a request to end leaves no file half written.
    encerramento::instala();
    // Read from argv by hand, because no application object exists yet. Qt allows one at a time,
    // and the two uses need different kinds: QGuiApplication for the reports, QCoreApplication for
    // the statements.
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
        // Everything after the builder's name is one of its values, even a word starting with
        // "--". For this reason --home has to come before --sql.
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

    // Points into the static table, so it stays valid during the run below.
    const Construtor *c = nullptr;
    for (const Construtor &k : construtores())
        if (nome == QLatin1String(k.nome))
            c = &k;
    if (!c)
        return usage(QStringLiteral("Construtor desconhecido: %1").arg(nome));
    // The exact count is required, as the loop below indexes valores by the position in args.
    // getSQLRetornoFUNDEB wants three: "" 01/01/2024 31/12/2024, where the empty entity still
    // takes its place.
    if (valores.size() != static_cast<qsizetype>(c->args.size()))
        return usage(QStringLiteral("%1 recebe %2 argumentos: %3")
                         .arg(nome)
                         .arg(c->args.size())
                         .arg(assinatura(*c)));

    // What the chosen builder does not take keeps these initial values and is ignored by its
    // lambda.
    int ano = 0;
    QString entidade, codigo;
    QDate inicio, fim;
    for (std::size_t k = 0; k < c->args.size(); ++k) {
        const QString &v = valores[static_cast<qsizetype>(k)];
        switch (c->args[k]) {
        case Arg::Ano: {
            bool ok = false;
            ano = v.toInt(&ok);
            // Four characters are demanded besides a number, so a short year such as 24 is
            // refused.
            if (!ok || v.size() != 4)
                return usage(QStringLiteral("Ano inválido: %1").arg(v));
            break;
        }
        case Arg::Entidade:
            entidade = v;
            break;
        case Arg::Inicio:
        // Both dates are read alike; the conditional below picks the variable that receives the
        // result.
        case Arg::Fim: {
            const QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                return usage(QStringLiteral("Data inválida: %1 (use dd/mm/aaaa)").arg(v));
            (c->args[k] == Arg::Inicio ? inicio : fim) = d;
            break;
        }
        // Taken as typed; the builder itself decides whether it knows the code, and its exception
        // is turned into the usage below.
        case Arg::Codigo:
            codigo = v;
            break;
        }
    }

    // A code or an entity the builder does not take is a wrong call.
    db::Sql comando;
    // Built before the suite is opened, so a refused argument ends with the usage and no database
    // is touched.
    try {
        comando = c->monta(ano, entidade, inicio, fim, codigo);
    } catch (const std::invalid_argument &) {
        return usage(QStringLiteral("Código não aceito por %1: %2").arg(nome, codigo));
    } catch (const ErroAplicacao &e) {
        return usage(e.mensagem());
    }

    return linha::executa([&]() -> int {
        Tdm dm = linha::abreSuite(home);
        out(QStringLiteral("-- ") + assinatura(*c));
        out(comando.texto().trimmed() + QLatin1Char(';'));
        // The bound values follow the statement, numbered from 1, so they can be matched to its
        // parameters in order.
        out(QStringLiteral("-- valores: %1").arg(comando.valores().size()));
        for (std::size_t k = 0; k < comando.valores().size(); ++k)
            out(QStringLiteral("%1\t%2").arg(k + 1).arg(linha::mostra(comando.valores()[k])));
        int linhas = 0;
        // The column names are known only from a row, so the heading is printed with the first
        // one. A statement without rows prints no heading, just the count of 0.
        bool cabecalho = false;
        out(QStringLiteral("-- linhas"));
        // Rows are printed as they are delivered and not gathered first, so a long result is not
        // held in memory here.
        dm.Conexao().paraCada(comando, [&](const db::Registro &r) {
            if (!cabecalho) {
                QStringList nomes;
                for (int i = 0; i < r.colunas(); ++i)
                    nomes << r.nomeColuna(i);
                out(nomes.join(QLatin1Char('\t')));
                cabecalho = true;
            }
            QStringList campos;
            for (int i = 0; i < r.colunas(); ++i)
                campos << celula(r, i);
            out(campos.join(QLatin1Char('\t')));
            ++linhas;
        });
        out(QStringLiteral("-- %1 linha(s)").arg(linhas));
        return 0;
    });
}
