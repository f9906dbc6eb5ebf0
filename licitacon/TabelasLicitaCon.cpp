/*
 * Translates the suite's own codes and free texts into the codes the LicitaCon files carry. Part
 * of the work is done in the database: the functions ending in Sql return expressions for a caller
 * to place in its statement. The rest is done on values already read, by lookup in constant tables
 * that are filled on first use and not changed afterwards. The execution regime feeds the
 * guarantee percentage, which is written only where the regime comes out as "C". Those two results
 * end in "|" even when they have no value, so a caller must not add another.
 */
#include "TabelasLicitaCon.h"

#include "Decimal.h"

#include <QStringView>

#include <array>
#include <optional>
#include <vector>
#include <stdexcept>

namespace qorva::licitacon {

namespace {

// ESPECIETCE 1 to 22.
constexpr std::array<const char *, 22> kModalidades = {
    "CHP", "CNC", "CNS", "CNV", "CPC", "LEI", "MAI", "PRE", "PRP", "PRD", "PRI",
    "RDC", "RPO", "RIN", "TMP", "CPP", "LEE", "RDE", "EST", "ESE", "PDE", "DPV"};

// The same four modalities as listaRegimeC, in another order. exigePercGarantia needs a modality
// to pass both, so one added to the regime list alone would still get no percentage.
const QStringList &listaGarantia()
{
    static const QStringList l{"RDC", "RDE", "EST", "ESE"};
    return l;
}
const QStringList &listaRegimeC()
{
    static const QStringList l{"ESE", "EST", "RDE", "RDC"};
    return l;
}
// Shared by the letters G, I, T and U. Of the modalities in kModalidades it leaves out CNS, MAI
// and DPV.
const QStringList &listaRegimeGITU()
{
    static const QStringList l{"CPP", "CHP", "CPC", "CNC", "CNV", "ESE", "EST", "LEE", "LEI", "PRE",
                               "PRP", "PRD", "PDE", "PRI", "RDE", "RDC", "RPO", "RIN", "TMP"};
    return l;
}
const QStringList &listaRegimeS()
{
    static const QStringList l{"ESE", "EST"};
    return l;
}
// The positions matter, not just the letters: RetornaRegimeExecucao switches on the index found
// here, so a reordered list would pair letters with the wrong modalities.
const QStringList &letrasRegime()
{
    static const QStringList l{"C", "G", "I", "T", "U", "S"};
    return l;
}

// The object part a criterion gives when no object-type number is known:
// a code of its own, or one that depends on the works flag.
enum class Objeto { Fixo, W, WLinha, ParFixo };

// One rule of the judgment table: the words that select it, the judgment code it gives, and how
// the object code after the dot is found.
struct Criterio {
    std::vector<const char *> palavras; // any of them, searched in the criterion text
    const char *julgamento;
    Objeto objeto;
    const char *codigo = ""; // for Objeto::Fixo
};

// The rule for one or more modalities. The first criterion with a word in the text wins, and senao
// answers when none matches or the list is empty.
struct LinhaJulgamento {
    QStringList modalidades;
    std::vector<Criterio> criterios; // in the order they are searched
    Criterio senao;
};

// These three keep the table short. They differ in the object code used when no object number is
// given: fixo brings its own, w gives OSE for works and CSE otherwise, wl gives OSE for works and
// OUS otherwise.
Criterio fixo(std::vector<const char *> p, const char *j, const char *codigo) { return {std::move(p), j, Objeto::Fixo, codigo}; }
Criterio w(std::vector<const char *> p, const char *j) { return {std::move(p), j, Objeto::W}; }
Criterio wl(std::vector<const char *> p, const char *j) { return {std::move(p), j, Objeto::WLinha}; }

// Words are written in lowercase because the criterion text is lowercased before the search. A
// modality belongs in one row only, since the search returns from the first row that lists it.
const std::vector<LinhaJulgamento> &tabelaJulgamento()
{
    static const std::vector<LinhaJulgamento> t = [] {
        const std::vector<const char *> menorUG{"menor preco unitario", "menor preco global"};
        const std::vector<const char *> maiorUG{"maior preco unitario", "maior preco global"};
        std::vector<LinhaJulgamento> l;
        l.push_back({{"CHP"},
                     {fixo({"melhor tecnica"}, "MTC", "CSE"), fixo({"menor preco"}, "MPR", "CSE"),
                      fixo({"tecnica e preco"}, "TPR", "CSE"), fixo({"menor acrescimo"}, "MTX", "CSE")},
                     fixo({}, "MPR", "CSE")});
        // Order decides when a text holds the words of two criteria: "melhor tecnica ou menor
        // preco" gives MTC here, because that criterion is searched before MPR.
        l.push_back({{"CNC"},
                     {w({"maior desconto"}, "MDE"), w({"melhor tecnica"}, "MTC"), w({"menor preco"}, "MPR"),
                      w({"tecnica e preco"}, "TPR"), w({"menor acrescimo"}, "MTX")},
                     w({}, "MPR")});
        l.push_back({{"CNS"}, {}, wl({}, "MTC")});
        l.push_back({{"CNV"},
                     {w({"melhor tecnica"}, "MTC"), w({"menor preco"}, "MPR"), w({"tecnica e preco"}, "TPR"),
                      fixo({"maior preco unitario"}, "MLO", "PER"), fixo({"maior preco global"}, "MLO", "PER"),
                      w({"menor acrescimo"}, "MTX")},
                     w({}, "MPR")});
        l.push_back({{"CPC"}, {}, fixo({}, "NSA", "OUS")});
        l.push_back({{"LEI"}, {}, fixo({}, "MLO", "ALB")});
        l.push_back({{"MAI", "PRD", "PRI", "RPO"}, {}, wl({}, "NSA")});
        l.push_back({{"PRE", "PRP"},
                     {w({"maior desconto"}, "MDE"), w({"menor preco"}, "MPR"), w({"menor acrescimo"}, "MTX")},
                     w({}, "MPR")});
        l.push_back({{"RDC"},
                     {w({"maior desconto"}, "MDE"), wl({"melhor tecnica"}, "MTC"), w({"menor preco"}, "MPR"),
                      w({"tecnica e preco"}, "TPR"), w({"menor acrescimo"}, "MTX")},
                     w({}, "MPR")});
        l.push_back({{"RIN"},
                     {w({"melhor tecnica"}, "MTC"), w(menorUG, "MPR"), w({"tecnica e preco"}, "TPR"),
                      w({"menor acrescimo"}, "MTX"), fixo(maiorUG, "MLO", "ALB")},
                     w({}, "MPR")});
        // Same words as the last criterion of RIN, but as ParFixo: here the pair is MLO.PER
        // whatever the object number, while RIN takes ALB only when no number is given.
        l.push_back({{"TMP"},
                     {w({"melhor tecnica"}, "MTC"), w(menorUG, "MPR"), w({"tecnica e preco"}, "TPR"),
                      w({"menor acrescimo"}, "MTX"), {maiorUG, "MLO", Objeto::ParFixo, "PER"}},
                     w({}, "MPR")});
        l.push_back({{"CPP"}, {}, fixo({}, "NSA", "COM")});
        l.push_back({{"LEE"}, {}, fixo({}, "MLO", "ALB")});
        // Without a matching criterion, RDE, EST and ESE fall back to MDE (largest discount), not
        // to the MPR used by the other rows that search for criteria.
        l.push_back({{"RDE"},
                     {w({"maior desconto"}, "MDE"), w(menorUG, "MPR"), wl({"melhor tecnica"}, "MTC"),
                      w({"tecnica e preco"}, "TPR"), w({"menor acrescimo"}, "MTX")},
                     w({}, "MDE")});
        l.push_back({{"EST", "ESE"},
                     {w({"maior desconto"}, "MDE"), w(menorUG, "MPR"), w({"melhor tecnica"}, "MTC"),
                      w({"tecnica e preco"}, "TPR"), w({"menor acrescimo"}, "MTX")},
                     w({}, "MDE")});
        l.push_back({{"PDE"},
                     {w({"maior desconto"}, "MDE"), w(menorUG, "MPR"), w({"menor acrescimo"}, "MTX")},
                     w({}, "MPR")});
        return l;
    }();
    return t;
}

// Pairs the code to be written with the full text it is recognised by. The texts are compared
// character by character, and they mix "nº" and "n°" (see A24II and A24III), so evening them out
// would break the match with stored values.
struct Fundamentacao {
    const char16_t *codigo;
    const char16_t *texto;
};

// The texts the suite offers for ARTIGO_INCISO, in the order the court's
// layout lists them; the code is the part before the parenthesis but for
// three of them.
constexpr Fundamentacao kFundamentacoes[] = {
        {u"OUTD", u"A17II(Art. 17, inc. II, alinea \"a\", da 8.666/93)"},
        {u"A24I", u"A24I(Art. 24, inc. I, da Lei nº 8.666/93)"},
        {u"A24II", u"A24II(Art. 24, inc. II, da Lei nº 8.666/93)"},
        {u"A24III", u"A24III(Art. 24, inc. III, da Lei n° 8.666/93)"},
        {u"A24IV", u"A24IV(Art. 24, inc. IV, da Lei nº 8.666/93)"},
        {u"A24V", u"A24V(Art. 24, inc. V, da Lei nº 8.666/93)"},
        {u"A24VII", u"A24VII(Art. 24, inc. VII, da Lei nº 8.666/93)"},
        {u"A24VIII", u"A24VIII(Art. 24, inc. VIII, da Lei nº 8.666/93)"},
        {u"A24X", u"A24X(Art. 24, inc. X, da Lei nº 8.666/93)"},
        {u"A24XI", u"A24XI(Art. 24, inc. XI, da Lei nº 8.666/93)"},
        {u"A24XII", u"A24XII(Art. 24, inc. XII, da Lei nº 8.666/93)"},
        {u"A24XIII", u"A24XIII(Art. 24, inc. XIII, da Lei nº 8.666/93)"},
        {u"A24XXIV", u"A24XXIV(Art. 24, inc. XXIV, da Lei nº 8.666/93)"},
        {u"A24XVI", u"A24XVI(Art. 24, inc. XVI, da Lei nº 8.666/93)"},
        {u"A24XVII", u"A24XVII(Art. 24, inc. XVII, da Lei nº 8.666/93)"},
        {u"A24XXIII", u"A24XXIII(Art. 24, inc. XXIII, da Lei nº 8.666/93)"},
        {u"A24XX", u"A24XX(Art. 24, inc. XX, da Lei nº 8.666/93)"},
        {u"A24XXII", u"A24XXII(Art. 24, inc. XXII, da Lei nº 8.666/93)"},
        {u"A24XXVI", u"A24XXVI(Art. 24, inc. XXVI, da Lei nº 8.666/93)"},
        {u"A24XXVII", u"A24XXVII(Art. 24, inc. XXVII, da Lei nº 8.666/93)"},
        {u"A24XXX", u"A24XXX(Art. 24, inc. XXX, da Lei nº 8.666/93)"},
        {u"A24XXXIV", u"A24XXXIV(Art. 24, inc. XXXIV, da Lei nº 8.666/93)"},
        {u"A28I", u"A28I(Art. 28, § 3º, inc. I, da Lei n° 13.303/2016)"},
        {u"A28II", u"A28II(Art. 28, § 3º, inc. II, da Lei n° 13.303/2016)"},
        {u"A29I", u"A29I(Art. 29, inc. I, da Lei n° 13.303/2016)"},
        {u"A29II", u"A29II(Art. 29, inc. II, da Lei n° 13.303/2016)"},
        {u"A29III", u"A29III(Art. 29, inc. III, da Lei n° 13.303/2016)"},
        {u"A29IV", u"A29IV(Art. 29, inc. IV, da Lei n° 13.303/2016)"},
        {u"A29IX", u"A29IX(Art. 29, inc. IX, da Lei n° 13.303/2016)"},
        {u"A29V", u"A29V(Art. 29, inc. V, da Lei n° 13.303/2016)"},
        {u"A29VI", u"A29VI(Art. 29, inc. VI, da Lei n° 13.303/2016)"},
        {u"A29VII", u"A29VII(Art. 29, inc. VII, da Lei n° 13.303/2016)"},
        {u"A29VIII", u"A29VIII(Art. 29, inc. VIII, da Lei n° 13.303/2016)"},
        {u"A29X", u"A29X(Art. 29, inc. X, da Lei n° 13.303/2016)"},
        {u"A29XI", u"A29XI(Art. 29, inc. XI, da Lei n° 13.303/2016)"},
        {u"A29XII", u"A29XII(Art. 29, inc. XII, da Lei n° 13.303/2016)"},
        {u"A29XIII", u"A29XIII(Art. 29, inc. XIII, da Lei n° 13.303/2016)"},
        {u"A29XIV", u"A29XIV(Art. 29, inc. XIV, da Lei n° 13.303/2016)"},
        {u"A29XV", u"A29XV(Art. 29, inc.XV, da Lei n° 13.303/2016)"},
        {u"A29XVI", u"A29XVI(Art. 29, inc. XVI, da Lei n° 13.303/2016)"},
        {u"A29XVII", u"A29XVII(Art. 29, inc. XVII, da Lei n° 13.303/2016)"},
        {u"A29XVIII", u"A29XVIII(Art. 29, inc. XVIII, da Lei n° 13.303/2016)"},
        {u"A30", u"A30(Art. 30 da Lei nº 13.019/14)"},
        {u"OUTD", u"Lei 13.979/2020(Art. 4º)"},
        {u"LF13019", u"LF13019(Lei Federal n° 13.019/14)"},
        {u"OUTC", u"Chamada Publica - Lei Federal 11.947/2009"},
        {u"A25CAPT", u"A25CAPT(Art. 25, \"caput\", da Lei nº 8.666/93)"},
        {u"A25I", u"A25I(Art. 25, \"inc. I\", da Lei nº 8.666/93)"},
        {u"A25II", u"A25II(Art. 25, \"inc. II\", da Lei nº 8.666/93)"},
        {u"A25III", u"A25III(Art. 25, \"inc. III\", da Lei nº 8.666/93)"},
        {u"A30I", u"A30I(Art. 30, inc. I da Lei n° 13.303/2016)"},
        {u"A30IIA", u"A30IIA(Art. 30, inc. II, alínea \"a\" da Lei n° 13.303/2016)"},
        {u"A30IIB", u"A30IIB(Art. 30, inc. II, alínea \"b\" da Lei n° 13.303/2016)"},
        {u"A30IIC", u"A30IIC(Art. 30, inc. II, alínea \"c\" da Lei n° 13.303/2016)"},
        {u"A30IID", u"A30IID(Art. 30, inc. II, alínea \"d\" da Lei n° 13.303/2016)"},
        {u"A30IIE", u"A30IIE(Art. 30, inc. II, alínea \"e\" da Lei n° 13.303/2016)"},
        {u"A30IIF", u"A30IIF(Art. 30, inc. II, alínea \"f\" da Lei n° 13.303/2016)"},
        {u"A30IIG", u"A30IIG(Art. 30, inc. II, alínea \"g\" da Lei n° 13.303/2016)"},
        {u"A31", u"A31(Art.31 da Lei nº 13.019/14)"},
};

} // namespace

// A modality's number is its position in kModalidades plus one: 1 gives CHP, 22 gives DPV. New
// codes therefore go at the end. A null or unlisted number gives the empty code. The column is
// inserted as written, so it must be a valid SQL expression.
QString ModalidadeSql(const QString &coluna)
{
    QString sql = QStringLiteral("TRIM(CASE %1").arg(coluna);
    for (std::size_t i = 0; i < kModalidades.size(); ++i)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i + 1).arg(QLatin1String(kModalidades[i]));
    // TRIM: a CASE of CHAR literals would give the empty code as three blanks.
    return sql + QStringLiteral(" ELSE '' END)");
}

// GLOBAL in DISCR7 gives 'L' when no CADPROLIC row of the procurement lacks a lot, and 'G' as soon
// as one does. A procurement without such rows also gives 'L', since NOT EXISTS holds for an empty
// set. A null DISCR7 fails both LIKE tests and gives 'I'.
db::Sql NivelJulgamentoSql(const QString &alias)
{
    return QStringLiteral("CASE WHEN %1.DISCR7 LIKE '%GLOBAL%' AND NOT EXISTS (SELECT n.NUMLIC FROM CADPROLIC n "
                          "WHERE n.NUMLIC = %1.NUMLIC AND n.LOTELIC IS NULL) THEN 'L' "
                          "WHEN %1.DISCR7 LIKE '%GLOBAL%' THEN 'G' ELSE 'I' END")
        .arg(alias);
}

// A null ESTRANGEIRO counts as 'N'. A foreign person gives 'E' whatever the CODTIP; a domestic one
// gives 'J' for '01', 'F' for '02' and 'P' for any other or null type.
QString TipoDocumentoSql(const QString &alias)
{
    return QStringLiteral("CASE WHEN COALESCE(%1.ESTRANGEIRO, 'N') <> 'S' AND %1.CODTIP = '01' THEN 'J' "
                          "WHEN COALESCE(%1.ESTRANGEIRO, 'N') <> 'S' AND %1.CODTIP = '02' THEN 'F' "
                          "WHEN %1.ESTRANGEIRO = 'S' THEN 'E' ELSE 'P' END")
        .arg(alias);
}

bool Listado(const QString &codigo, const QString &lista)
{
    QString c = codigo;
    c.remove(QLatin1Char(' '));
    // The empty code is refused first because contains() is true for an empty string, which would
    // make a blank code belong to every list. The list is searched as one text, with case
    // respected.
    return !c.isEmpty() && lista.contains(c);
}

// Ignores case and outer blanks on both sides and gives the first match, or -1 when there is none.
int IndiceTexto(const QStringList &lista, const QString &texto)
{
    const QString t = texto.trimmed().toUpper();
    for (int i = 0; i < lista.size(); ++i)
        if (lista[i].trimmed().toUpper() == t)
            return i;
    return -1;
}

QString RetornaTipoObjeto(const QString &numero)
{
    // The position is the object number, so the empty entries at 0 and 10 hold places and must
    // stay: without the one at 10, PPP would no longer answer to 11. The number is compared as
    // text, so "3" gives CSE and "03" gives nothing.
    static const QStringList codigos{"", "ALB", "COM", "CSE", "CON", "LOC", "OSE", "OUS", "PER", "PRI", "", "PPP", "COL"};
    for (int i = 1; i < codigos.size(); ++i)
        if (numero == QString::number(i))
            return codigos[i];
    return {};
}

// Gives "judgment.object". For CNC with works flag "S", no object number and "Menor Preco Global",
// the text matches "menor preco" and the result is MPR.OSE; with object number "2" it is MPR.COM.
// The modality must match the table exactly, case included.
QString RetornaJulgamentoObjeto(const QString &modalidade, const QString &obra, const QString &tipoObjeto,
                                const QString &criterio)
{
    const QString texto = criterio.toLower();
    for (const LinhaJulgamento &linha : tabelaJulgamento()) {
        if (!linha.modalidades.contains(modalidade))
            continue;
        const Criterio *escolhido = &linha.senao;
        for (const Criterio &c : linha.criterios) {
            bool achou = false;
            for (const char *p : c.palavras)
                achou = achou || texto.contains(QLatin1String(p));
            if (achou) {
                escolhido = &c;
                break;
            }
        }
        const QString julgamento = QLatin1String(escolhido->julgamento);
        // Must come before the object number is looked at, since a ParFixo pair is not changed by
        // it.
        if (escolhido->objeto == Objeto::ParFixo)
            return julgamento + QLatin1Char('.') + QLatin1String(escolhido->codigo);
        QString objeto;
        // An object number, when given, outranks the criterion's own code and the works flag. One
        // that RetornaTipoObjeto does not know leaves nothing after the dot, as in "MPR."; it does
        // not fall through to the other branches.
        if (!tipoObjeto.isEmpty())
            objeto = RetornaTipoObjeto(tipoObjeto);
        else if (escolhido->objeto == Objeto::Fixo)
            objeto = QLatin1String(escolhido->codigo);
        else if (obra == QLatin1String("S"))
            objeto = QStringLiteral("OSE");
        else
            objeto = escolhido->objeto == Objeto::W ? QStringLiteral("CSE") : QStringLiteral("OUS");
        return julgamento + QLatin1Char('.') + objeto;
    }
    // Reached by a modality that has no row in the table, such as DPV.
    return {};
}

// Keeps the regime's first letter only if the modality admits it. For object OSE and modality PRE,
// "Global" gives "G|", while a text starting with C gives just "|", as PRE is not in listaRegimeC.
// Objects other than OSE and OUS, and modalities CNS and MAI, give "|".
QString RetornaRegimeExecucao(const QString &objeto, const QString &modalidade, const QString &execucaoObra)
{
    QString regime;
    if (modalidade != QLatin1String("CNS") && modalidade != QLatin1String("MAI") &&
        (objeto == QLatin1String("OSE") || objeto == QLatin1String("OUS"))) {
        const QString mod = modalidade.trimmed().toUpper().left(3);
        const QString letra = execucaoObra.trimmed().toUpper().left(1);
        const QStringList *permitidas = nullptr;
        // The cases are positions in letrasRegime: 0 is C, 1 to 4 are G, I, T and U, 5 is S. An
        // empty or unknown letter gives -1 and leaves no list, hence no regime.
        switch (IndiceTexto(letrasRegime(), letra)) {
        case 0: permitidas = &listaRegimeC(); break;
        case 1:
        case 2:
        case 3:
        case 4: permitidas = &listaRegimeGITU(); break;
        case 5: permitidas = &listaRegimeS(); break;
        default: break;
        }
        if (permitidas && IndiceTexto(*permitidas, mod) >= 0)
            regime = letra;
    }
    return regime + QLatin1Char('|');
}

namespace {

// Narrower than the regime rule: object OUS may have regime C but takes no percentage. The
// comparison includes the "|" that RetornaRegimeExecucao appends.
bool exigePercGarantia(const QString &objeto, const QString &modalidade, const QString &execucaoObra)
{
    return objeto == QLatin1String("OSE") &&
           RetornaRegimeExecucao(objeto, modalidade, execucaoObra) == QLatin1String("C|") &&
           IndiceTexto(listaGarantia(), modalidade.trimmed().toUpper().left(3)) >= 0;
}

// Accepts a decimal comma or point. Blank text and text that Decimal cannot parse both come back
// as no value, so callers cannot tell them apart.
std::optional<Decimal> lePercGarantia(const QString &percentual)
{
    QString t = percentual.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    try {
        return Decimal::deTexto(t);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

// Gives the percentage followed by "|", or "|" alone when none is required or the text cannot be
// read.
QString RetornaPercGarantia(const QString &objeto, const QString &modalidade, const QString &execucaoObra,
                            const QString &percentual)
{
    QString valor;
    if (exigePercGarantia(objeto, modalidade, execucaoObra)) {
        if (const std::optional<Decimal> d = lePercGarantia(percentual)) {
            // The shortest text: no trailing zeros after the decimal comma.
            int casas = d->casas();
            // Drops a decimal place only while the value stays equal: 2.50 goes from two places to
            // one and is written "2,5", and 5.00 goes down to "5".
            while (casas > 0 && d->comCasas(casas - 1) == *d)
                --casas;
            // The text is cut at six characters, decimal comma included, and not rounded.
            valor = d->formata(casas, QLatin1Char(',')).left(6);
        }
    }
    return valor + QLatin1Char('|');
}

// Tells apart the two cases that RetornaPercGarantia writes alike as "|": true only when a
// percentage is required and the text is blank or unreadable, false when none is required.
bool PercGarantiaIlegivel(const QString &objeto, const QString &modalidade, const QString &execucaoObra,
                          const QString &percentual)
{
    return exigePercGarantia(objeto, modalidade, execucaoObra) && !lePercGarantia(percentual);
}

// Needs the whole text as listed, so "A24I" alone finds nothing. The code comes from the table and
// is not cut from the text, because some differ: "Lei 13.979/2020(Art. 4º)" gives OUTD. An unknown
// text gives an empty code.
QString CodigoFundamentacao(const QString &artigoInciso)
{
    for (const Fundamentacao &f : kFundamentacoes)
        if (QStringView(artigoInciso) == QStringView(f.texto))
            return QString::fromUtf16(f.codigo);
    return {};
}

} // namespace qorva::licitacon
