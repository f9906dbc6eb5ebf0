// Development tool: the personnel-expenditure annex of one month for a suite
// folder (KVOL.INI and the databases): its rows as computed (and, on
// request, stored), or with --sql the statements as they are sent, with their
// bound values and, on request, their rows. --trajetoria keeps the
// trajectory of return to the limit after the month's run and prints its
// rows; --cria-xml-pi stores the PI link file. --imprime writes the annex as
// the engine prints it (the run's rows, its trajectory kept first) to a PDF,
// with --detalhada its month-by-month conference tables.

#include "AnexoRcl.h"
#include "AnexoRgf1.h"
#include "ImpressaoAnexoRgf1.h"
#include "ImpressaoRgf1.h"
#include "Montagem.h"
#include "Saidas.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "Encerramento.h"
#include "LinhaDeComando.h"
#include "MapeamentoStn.h"
#include "MontaAnexoRgf1.h"
#include "ModelosRgf1.h"
#include "TextoRelatorio.h"
#include "TrajetoriaRgf1.h"

#include <QGuiApplication>
#include <QStringList>

#include <variant>

using namespace qorva;
using linha::err;
using linha::out;

namespace {

// Each refusal of the command line goes through here with its reason, and main returns the result
// at once. All those returns stand before the suite is opened, so a wrong option reaches no
// database.
int usage(const QString &problem)
{
    return linha::uso(problem, QStringLiteral("Uso: rgf1_run --home PASTA --mes MM --entidade C|E|L|UG [--unidade N] "
                                              "[--consorcio \"<período>\"] [--layout N|S|X] [--divisor 1|1000] [--salvar] "
                                              "[--sql [--executa]] [--trajetoria] [--imprime (--pdf ARQUIVO | --texto ARQUIVO) [--detalhada] [--nota] [--errata]] | "
                                              "--home PASTA --cria-xml-pi\n"
                                              "     rgf1_run --home PASTA --mapeamento [--elemento CATEC]\n"
                                              "     rgf1_run --home PASTA --atribui CATEC_STN --elemento CATEC "
                                              "[--descricao TEXTO]\n"
                                              "     rgf1_run --home PASTA --listagem MM --ano AAAA [--executa]"));
}

// Gives the month in two digits, or an empty string when it is no month, which callers test with
// isEmpty(). "7" and "07" both give "07"; "13" and "0" fail the range and "007" fails the length.
// main later compares the result with the text "12", so the fixed form matters.
QString mesDoisDigitos(const QString &mes)
{
    bool ok = false;
    const int n = mes.toInt(&ok);
    return ok && mes.size() <= 2 && n >= 1 && n <= 12 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString();
}

// Tries the types a bound value may hold one after the other: text goes between quotes, integers
// as they are, decimals with two places and a point, as SQL writes them. A value of any other type
// shows as "?", so the listing still has one entry per bound value.
QString texto(const db::Valor &v)
{
    if (const auto *s = std::get_if<QString>(&v))
        return QLatin1Char('\'') + *s + QLatin1Char('\'');
    if (const auto *i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (const auto *d = std::get_if<Decimal>(&v))
        return d->formata(2, QLatin1Char('.'));
    return QStringLiteral("?");
}

// The header's year comes from atual alone, while the rows come from db: the caller must pass the
// connection that belongs to that year, as nothing here compares the two.
void imprime(db::Conexao &db, int codigo, bool atual, const db::Sql &s, bool executa)
{
    out(QStringLiteral("-- linha %1, %2").arg(codigo).arg(atual ? QStringLiteral("exercício atual")
                                                                 : QStringLiteral("exercício anterior")));
    // A line without a statement is still announced, so the listing shows that it was considered,
    // and the return keeps an empty statement from being run.
    if (s.vazia()) {
        out(QStringLiteral("-- sem instrução: a linha fica em 0"));
        return;
    }
    out(s.texto() + QLatin1Char(';'));
    if (!s.valores().empty()) {
        QStringList valores;
        for (const db::Valor &v : s.valores())
            valores << texto(v);
        out(QStringLiteral("-- valores: ") + valores.join(QStringLiteral(", ")));
    }
    // Up to here the connection has not been used: without --executa the statements are only
    // written out.
    if (!executa)
        return;
    // The statement has to return the columns MES and VALORMES. A null amount is printed as
    // "(nulo)" to keep it apart from a stored zero, which prints as "0,00".
    for (const db::Registro &r : db.consulta(s))
        out(QStringLiteral("%1\t%2").arg(r.texto(QStringLiteral("MES")).trimmed(),
                                         r.nulo(QStringLiteral("VALORMES"))
                                             ? QStringLiteral("(nulo)")
                                             : r.decimal(QStringLiteral("VALORMES")).formata(2, QLatin1Char(','))));
}

// Amounts of the printed rows take a decimal comma, unlike the bound values of texto(), which take
// a point.
QString valor(const Decimal &v, int casas = 2) { return v.formata(casas, QLatin1Char(',')); }
// A missing value becomes an empty field, not "0,00"; the tab around it is still written, so later
// columns keep their place.
QString opcional(const std::optional<Decimal> &v) { return v ? valor(*v) : QString(); }

// Every row of the trajectory table of the current year's database.
void imprimeTrajetoria(db::Conexao &db)
{
    // This one list makes the heading, the SELECT and the reading order. A column added or moved
    // here changes all three together.
    const QStringList colunas = {"QUAD", "ANO", "ENTIDADE", "LAYOUT_STN", "PRAZO", "DTP_E", "DTP_M", "EXED",
                                 "RM",   "DTP_L", "DTP_2",  "RR",         "DTP_3", "PIB",   "SEMESTRAL"};
    out(colunas.join(QLatin1Char('\t')));
    for (const db::Registro &r : db.consulta(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM ANEXO_RGF_01_TRAJETORIA ORDER BY ANO, QUAD, ENTIDADE, "
                                                    "LAYOUT_STN"))) {
        QStringList campos;
        // Fields are read by position, which holds because the SELECT was joined from the same
        // list in the same order.
        for (int i = 0; i < colunas.size(); ++i)
            campos << r.texto(i).trimmed();
        out(campos.join(QLatin1Char('\t')));
    }
}

// The engine over the suite opened, its programs' folder the suite's.
rgf1::TDM_RGF_ANEXO1 motorDe(Tdm &dm, rgf1::PedidoRgf1 p)
{
    // p is a copy, so the folder set here does not reach the caller's request. Everything else
    // must be filled in before the call, since the engine is built from this copy.
    p.pastaPrograma = pastaDoPrograma();
    // The PCASP connection is handed over as a function and asked for only when the engine calls
    // it. That function holds dm by reference, so dm must outlive the engine; callers declare dm
    // first for this reason.
    return rgf1::TDM_RGF_ANEXO1(dm.Conexao(), rcl::conexaoAnteriorDe(dm),
                                [&dm]() -> db::Conexao & { return dm.ConexaoPCASP(); }, p);
}

// Stores the PI link file through the personnel engine unless it exists.
int criaXmlPi(const QString &home)
{
    return linha::executa([&]() -> int {
        Tdm dm = linha::abreSuite(home);
        rgf1::PedidoRgf1 p;
        // Month and entity are fixed because this mode takes neither: main comes here before it
        // checks --mes and --entidade.
        p.mes = 12;
        p.filtro = rgf1::FiltroEntidade::Consolidado;
        rgf1::TDM_RGF_ANEXO1 motor = motorDe(dm, p);
        motor.CRIA_XML_PI();
        return 0;
    });
}

// ---- National element mapping and the commitments listing -----------------------

struct OpcoesMapeamento {
    // --mapeamento is a plain switch, while --atribui and --listagem select their mode by having a
    // text. executa is the one field the option reader does not fill: --executa also serves --sql,
    // so main copies it in.
    bool mapeamento = false;
    QString elemento, atribui, descricao, listagem, ano;
    bool executa = false;
};

// Prints the commitments m holds at the moment of the call, so after --atribui the rows show the
// codes as assigned and saved.
void imprimeEmpenhos(const rgf1::MapeamentoStn &m)
{
    out(QStringLiteral("PKEMP\tNEMPG\tVADEM\tCATEC_STN\tDESCRICAO"));
    for (const rgf1::EmpenhoStn *e : m.cdsEmpenhosSTN())
        out(QStringList{QString::number(e->PKEMP), QString::number(e->NEMPG), valor(e->VADEM), e->CATEC_STN, e->DESCRICAO}
                .join(QLatin1Char('\t')));
}

// The elements concerned, or one element's commitments; --atribui fills the
// element's commitments from the first one and saves (the save's message
// goes to the error stream).
int executaMapeamento(Tdm &dm, const OpcoesMapeamento &o)
{
    rgf1::PedidoRgf1 p;
    p.filtro = rgf1::FiltroEntidade::Consolidado;
    // The engine computes no annex here; it supplies the listing's statement and the year the
    // mapping works on.
    rgf1::TDM_RGF_ANEXO1 motor(dm.Conexao(), rcl::conexaoAnteriorDe(dm),
                               [&dm]() -> db::Conexao & { return dm.ConexaoPCASP(); }, p);
    // The listing needs only the engine, so it ends before the mapping is opened.
    if (!o.listagem.isEmpty()) {
        const db::Sql s = motor.RETORNA_RGF(o.listagem, o.ano);
        out(s.texto() + QLatin1Char(';'));
        // Only the first bound value is printed, and reading it needs RETORNA_RGF to have bound at
        // least one.
        out(QStringLiteral("-- valores: ") + texto(s.valores().at(0)));
        if (!o.executa)
            return 0;
        out(QStringLiteral("PKEMP\tNEMPG\tDATAE\tCATEC\tCATEC_STN\tVADEM\tNOME\tNCODLO\tFONTE\tFONTE_STN_NOME"));
        for (const db::Registro &r : dm.Conexao().consulta(s)) {
            QStringList campos;
            for (const char *c : {"PKEMP", "NEMPG", "DATAE", "CATEC", "CATEC_STN", "VADEM", "NOME", "NCODLO", "FONTE",
                                  "FONTE_STN_NOME"}) {
                const QString nome = QLatin1String(c);
                // Null is tested before any typed read, so a missing amount or date leaves an
                // empty field. VADEM and DATAE are then read by their own type to get the comma
                // and the day/month/year form; the remaining columns are trimmed text.
                campos << (r.nulo(nome)                   ? QString()
                           : nome == QLatin1String("VADEM") ? valor(r.decimal(nome))
                           : nome == QLatin1String("DATAE") ? r.data(nome).toString(QStringLiteral("dd/MM/yyyy"))
                                                            : r.texto(nome).trimmed());
            }
            out(campos.join(QLatin1Char('\t')));
        }
        return 0;
    }
    rgf1::MapeamentoStn m(dm.Conexao(), [&dm]() -> db::Conexao & { return dm.ConexaoPCASP(); }, motor.ano());
    // The mapping is opened before its elements are listed or one of them is chosen.
    m.abre();
    // Without an element the answer is the list of elements to choose from. --atribui cannot end
    // here unnoticed, because main demands --elemento with it.
    if (o.elemento.isEmpty()) {
        out(QStringLiteral("CATEC\tTITCO"));
        for (const rgf1::ElementoStn &e : m.cdsEmpenhos())
            out(e.CATEC + QLatin1Char('\t') + e.TITCO);
        return 0;
    }
    // An element that cannot be chosen ends with 2 before anything is assigned, so the save below
    // is not reached.
    if (!m.escolheElemento(o.elemento)) {
        err(QStringLiteral("O elemento %1 não tem empenhos a mapear.").arg(o.elemento));
        return 2;
    }
    // The order counts: the code is set first, then spread with the description over the element's
    // commitments, then saved. A save that returns false ends with 1 and the rows are not printed.
    if (!o.atribui.isEmpty()) {
        m.defineCatecStn(o.atribui);
        m.PREENCHER_CATEC_STN(o.descricao);
        if (!m.SALVA_BANCO())
            return 1;
    }
    imprimeEmpenhos(m);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts: a request to end leaves no file half written.
    encerramento::instala();
    // Stands before the application object, because Qt chooses its platform plugin while that
    // object is constructed.
    linha::semTela();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // An empty text means the option was not given, which the checks below rely on; only the
    // layout and the divisor start with a usable default.
    QString home, mes, entidade, unidade, consorcio, layout = QStringLiteral("N");
    QString divisorTexto = QStringLiteral("1"), pdf, texto;
    bool sql = false, executa = false, salvar = false, trajetoria = false, criaPi = false;
    bool imprimir = false, nota = false, errata = false, detalhada = false;
    OpcoesMapeamento mapa;
    // The reader returns the first thing to complain about, or an empty string. Which options may
    // stand together is decided afterwards, one check at a time.
    const QString problema = linha::Opcoes()
                                 .texto(QStringLiteral("--home"), &home)
                                 .texto(QStringLiteral("--mes"), &mes)
                                 .texto(QStringLiteral("--entidade"), &entidade)
                                 .texto(QStringLiteral("--unidade"), &unidade)
                                 .texto(QStringLiteral("--consorcio"), &consorcio)
                                 .texto(QStringLiteral("--layout"), &layout)
                                 .texto(QStringLiteral("--divisor"), &divisorTexto)
                                 .chave(QStringLiteral("--salvar"), &salvar)
                                 .chave(QStringLiteral("--sql"), &sql)
                                 .chave(QStringLiteral("--executa"), &executa)
                                 .chave(QStringLiteral("--trajetoria"), &trajetoria)
                                 .chave(QStringLiteral("--cria-xml-pi"), &criaPi)
                                 .chave(QStringLiteral("--imprime"), &imprimir)
                                 .texto(QStringLiteral("--pdf"), &pdf)
                                 .texto(QStringLiteral("--texto"), &texto)
                                 .chave(QStringLiteral("--nota"), &nota)
                                 .chave(QStringLiteral("--errata"), &errata)
                                 .chave(QStringLiteral("--detalhada"), &detalhada)
                                 .chave(QStringLiteral("--mapeamento"), &mapa.mapeamento)
                                 .texto(QStringLiteral("--elemento"), &mapa.elemento)
                                 .texto(QStringLiteral("--atribui"), &mapa.atribui)
                                 .texto(QStringLiteral("--descricao"), &mapa.descricao)
                                 .texto(QStringLiteral("--listagem"), &mapa.listagem)
                                 .texto(QStringLiteral("--ano"), &mapa.ano)
                                 .le(args);
    if (!problema.isEmpty())
        return usage(problema);
    // Decided before the other modes, so only --home is looked at besides the switch.
    if (criaPi) {
        if (home.isEmpty())
            return usage(QStringLiteral("Informe --home."));
        return criaXmlPi(home);
    }
    if (mapa.mapeamento || !mapa.atribui.isEmpty() || !mapa.listagem.isEmpty()) {
        mapa.executa = executa;
        // Counts the modes asked for: --mapeamento together with --listagem 03 gives 1 + 0 + 1 = 2
        // and is refused, so executaMapeamento gets exactly one.
        const int modos = int(mapa.mapeamento) + int(!mapa.atribui.isEmpty()) + int(!mapa.listagem.isEmpty());
        if (modos > 1 || sql || salvar || trajetoria || imprimir || !mes.isEmpty() || !entidade.isEmpty())
            return usage(QStringLiteral("--mapeamento, --atribui e --listagem valem sozinhos."));
        if (home.isEmpty())
            return usage(QStringLiteral("Informe --home."));
        if (!mapa.atribui.isEmpty() && mapa.elemento.trimmed().isEmpty())
            return usage(QStringLiteral("Informe --elemento para --atribui."));
        // The month is rewritten in two digits, "3" becoming "03", and an empty result means it
        // was no month. The year must be a number of four characters: "2024" passes, "24" fails
        // the length and "20x4" the conversion, whose value itself is not used.
        if (!mapa.listagem.isEmpty()) {
            mapa.listagem = mesDoisDigitos(mapa.listagem);
            bool ok = false;
            mapa.ano.toInt(&ok);
            if (mapa.listagem.isEmpty() || !ok || mapa.ano.size() != 4)
                return usage(QStringLiteral("Informe --listagem MM (01 a 12) e --ano AAAA."));
        } else if (executa) {
            // In these modes only the listing has a statement to run, so --executa with
            // --mapeamento or --atribui is refused instead of being ignored.
            return usage(QStringLiteral("--executa vale com --sql ou --listagem."));
        }
        return linha::executa([&]() -> int {
            Tdm dm = linha::abreSuite(home);
            return executaMapeamento(dm, mapa);
        });
    }
    // Reached only when none of the three mapping modes was chosen, so these options would have no
    // effect; they are refused to make a forgotten mode visible.
    if (!mapa.elemento.isEmpty() || !mapa.descricao.isEmpty() || !mapa.ano.isEmpty())
        return usage(QStringLiteral("--elemento, --descricao e --ano valem com --mapeamento, --atribui ou --listagem."));
    mes = mesDoisDigitos(mes);
    // The entity is accepted in lower case, "ug" becoming "UG". The layout gets no such treatment,
    // so "n" is refused further down.
    entidade = entidade.toUpper();
    if (home.isEmpty() || mes.isEmpty() || entidade.isEmpty())
        return usage(QStringLiteral("Informe --home, --mes (01 a 12) e --entidade."));
    // FiltroDaLetra's result is dereferenced later without a test, so a letter added to this list
    // must also be known there. The layout check below guards LayoutDaLetra in the same way.
    if (!QStringList{"C", "E", "L", "UG"}.contains(entidade))
        return usage(QStringLiteral("Entidade inválida: %1 (use C, E, L ou UG).").arg(entidade));
    if (entidade == QLatin1String("UG") && unidade.trimmed().isEmpty())
        return usage(QStringLiteral("Informe --unidade para a entidade UG."));
    if (entidade == QLatin1String("UG")) {
        // Units are numbered: a code of other characters would find no unit.
        bool numerico = false;
        unidade.trimmed().toLongLong(&numerico);
        if (!numerico)
            return usage(QStringLiteral("Unidade inválida: %1 (informe o código numérico da unidade).")
                             .arg(unidade.trimmed()));
    }
    if (!QStringList{"N", "S", "X"}.contains(layout))
        return usage(QStringLiteral("Layout inválido: %1 (use N, S ou X).").arg(layout));
    if (divisorTexto != QLatin1String("1") && divisorTexto != QLatin1String("1000"))
        return usage(QStringLiteral("Divisor inválido: %1 (use 1 ou 1000).").arg(divisorTexto));
    if (executa && !sql)
        return usage(QStringLiteral("--executa vale com --sql."));
    if (sql && salvar)
        return usage(QStringLiteral("--salvar não vale com --sql."));
    if (sql && trajetoria)
        return usage(QStringLiteral("--trajetoria não vale com --sql."));
    // The two sides are equal when both files were given or neither was, so exactly one passes.
    // With only --pdf it compares false with true and goes on; with both, false with false, and is
    // refused.
    if (imprimir && pdf.isEmpty() == texto.isEmpty())
        return usage(QStringLiteral("--imprime pede --pdf ARQUIVO."));
    if (!imprimir && (!pdf.isEmpty() || !texto.isEmpty() || nota || errata || detalhada))
        return usage(QStringLiteral("--pdf, --detalhada, --nota e --errata valem com --imprime."));
    if (imprimir && (sql || trajetoria))
        return usage(QStringLiteral("--imprime não vale com --sql nem com --trajetoria."));

    // From here the two uses part: the computed run goes through the engine, while --sql asks the
    // models for their statements directly and computes nothing.
    if (!sql)
        return linha::executa([&]() -> int {
            Tdm dm = linha::abreSuite(home);
            rgf1::PedidoRgf1 p;
            p.layout = *rcl::LayoutDaLetra(layout);
            p.mes = mes.toInt();
            p.divisor = divisorTexto.toInt();
            p.filtro = *rgf1::FiltroDaLetra(entidade);
            // A --unidade given with another entity is dropped here, so the request carries a unit
            // only for UG.
            p.unidade = entidade == QLatin1String("UG") ? unidade.trimmed() : QString();
            p.periodoConsorcio = rgf1::PeriodoDoItem(consorcio);
            p.notaExp = nota;
            p.errata = errata;
            p.rclDetalhada = detalhada;
            if (entidade == QLatin1String("UG")) {
                bool ok = false;
                const qint64 codigo = p.unidade.toLongLong(&ok);
                // The unit's type comes from its own record. A unit without a record, or with a
                // null type, gives 0 and the run goes on.
                const auto r = ok ? dm.Conexao().primeiro(db::Sql(QStringLiteral("select tipo from TABEMPRESA where "
                                                                              "EMPRESA = ?"),
                                                               {codigo}))
                                  : std::nullopt;
                p.tipoUnidade = r && !r->nulo(0) ? static_cast<int>(r->inteiro(0)) : 0;
            }
            rgf1::TDM_RGF_ANEXO1 motor = motorDe(dm, p);
            bool impresso = false;
            // The callback must be in place before the calculation below, which is where the
            // report is handed over. It writes to locals of this function by reference, so it may
            // not be called after they are gone.
            if (imprimir)
                motor.imprime = rgf1::ImpressaoPara([&](const relatorio::Relatorio &r) {
                    if (!texto.isEmpty()) {
                        impresso = linha::gravaTextoDoRelatorio(r, texto);
                        return;
                    }
                    // impresso turns true only after the PDF call has come back; an exception on
                    // the way leaves it false.
                    relatorio::GravaPdf(relatorio::Monta(r), pdf);
                    impresso = true;
                });
            // The second argument is the opposite of --salvar: without that option the engine is
            // told not to store the rows.
            const rgf1::ApuracaoRgf1 apuracao = motor.CALCULA_ANEXO_RGF1(imprimir, !salvar);
            // The exit code tells the cases apart: 2 when the run was refused, 1 when it failed;
            // only a computed result goes on to the output.
            switch (apuracao.resultado) {
            case rgf1::ResultadoRgf1::Recusado:
                return 2;
            case rgf1::ResultadoRgf1::Falhou:
                return 1;
            case rgf1::ResultadoRgf1::Calculado:
                break;
            }
            // A computed result is not enough for 0 here: if the callback was not called, or the
            // text file was not written, impresso is false and the exit code is 1.
            if (imprimir)
                return impresso ? 0 : 1; // a refusal or a failure was shown
            // The trajectory is built from the month's result, so it has to follow the run. It
            // replaces the annex rows in the output, and the whole table is printed, other periods
            // included.
            if (trajetoria) {
                rgf1::MontaTrajetoria(motor.contexto(), motor.servicos(), apuracao);
                imprimeTrajetoria(dm.Conexao());
                return 0;
            }
            // The 18 headings must match the fields put together below: code and description,
            // twelve months, then four closing values.
            out(QStringLiteral("CODIGO\tDESCRICAO\tMES1\tMES2\tMES3\tMES4\tMES5\tMES6\tMES7\tMES8\tMES9\tMES10\tMES11"
                               "\tMES12\tRNPROC\tTOTAL\tVALOR\tPERC1"));
            for (const rgf1::LinhaRgf1 &l : apuracao.linhas) {
                // Rows whose FILTRO is "MES" print their month columns without decimals, so a 3
                // appears as "3" and not as "3,00".
                const bool meses = l.FILTRO == QLatin1String("MES");
                QStringList campos{QString::number(l.CODIGO), l.DESCRICAO};
                for (int k = 1; k <= 12; ++k)
                    campos << valor(l.mes(k), meses ? 0 : 2);
                campos << valor(l.RNPROC) << valor(l.TOTAL) << opcional(l.VALOR) << opcional(l.PERC1);
                out(campos.join(QLatin1Char('\t')));
            }
            return 0;
        });

    return linha::executa([&]() -> int {
        Tdm dm = linha::abreSuite(home);
        // Year and state come from the client record. Without a record the year is 0 and the state
        // empty, and it is left to the model check below to refuse them.
        const auto cli = dm.Conexao().primeiro(db::Sql(QStringLiteral("SELECT MEXER, EST FROM CADCLI")));
        const int ano = cli ? cli->texto(0).trimmed().toInt() : 0;
        const QString uf = cli ? cli->texto(1).trimmed() : QString();
        using F = rgf1::FiltroEntidade;
        const F filtro = *rgf1::FiltroDaLetra(entidade);
        rgf1::ContextoMontagem ctx = rgf1::ContextoDoMes(ano, uf, *rcl::LayoutDaLetra(layout), mes.toInt());
        ctx.TipoEntidade = filtro;
        ctx.ENTIDADE = filtro == F::Unidade ? unidade.trimmed() : QString();
        ctx.FILTRO_PERIODO_ANEXOII_RS = rgf1::PeriodoDoItem(consorcio);
        using T = rgf1::FiltroEmpresa::Tipo;
        // C is the remaining case and takes every company. ENTIDADE is copied into the filter, so
        // it must be set before this; it is empty except for a unit.
        ctx.FILTRO_EMPRESA = {filtro == F::Executivo     ? T::NaoLegislativo
                              : filtro == F::Legislativo ? T::Legislativo
                              : filtro == F::Unidade     ? T::Unidade
                                                         : T::Todas,
                              ctx.ENTIDADE};
        // Must come before the lines are asked for: the statements below are dereferenced without
        // a test, which relies on a model existing for this context.
        if (!rgf1::ModelosRgf1::TemModelo(ctx)) {
            err(rgf1::ModelosRgf1::MensagemSemModelo(ctx));
            return 2;
        }
        // The annex spans twelve months. Ending in December they all lie in the current year, so
        // no other database is needed; ending in April, May to December belong to the year before.
        // The comparison works because the month was put in two digits.
        db::Conexao *anterior = mes == QLatin1String("12") ? nullptr : rcl::conexaoAnteriorDe(dm)();
        for (const rgf1::LinhaRgf1 &l : rgf1::ModelosRgf1::SetLinhasRelatorio(ctx)) {
            // Only lines marked "SQL" have a statement of their own; the others are skipped.
            if (l.FILTRO != QLatin1String("SQL"))
                continue;
            imprime(dm.Conexao(), l.CODIGO, true,
                    *rgf1::ModelosRgf1::GetFiltro(ctx, l.CODIGO, true, rcl::Passada::AnoAtual, ctx.MES), executa);
            // The previous year's pass differs in three things: its connection, the months it
            // covers and the forced reference month, which comes from the context here and is
            // always true for the current year. Without a previous database the pass is left out.
            if (anterior)
                imprime(*anterior, l.CODIGO, false,
                        *rgf1::ModelosRgf1::GetFiltro(ctx, l.CODIGO, ctx.RGF_FORCA_MES_REFERENCIA,
                                                            rcl::Passada::AnoAnterior, ctx.MESES_ANO_ANTERIOR),
                        executa);
        }
        return 0;
    });
}
