/*
 * Builds two printable reports from the annex rows: the twelve-month annex and the shorter Modelo
 * 1. For the annex, the month labels are resolved first, since both the header and the column
 * titles use them; the body follows, then the errata, signatures and note. Both reports pass rows
 * through LinhaImpressa, which changes signs on a copy, so the rows handed in stay as they were.
 * Building the annex can also show messages, when a requested text is not registered.
 */
#include "ImpressaoRcl.h"

#include "ErroAplicacao.h"
#include "CabecalhoRelatorio.h"
#include "DestinoMensagens.h"
#include "ParametrosRelatorio.h"
#include "Saidas.h"
#include "funcoes.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace qorva::rcl {

using relatorio::Alinhamento;
using relatorio::Celula;
using relatorio::Coluna;
using relatorio::FaixaCabecalho;
using relatorio::Grupo;
using relatorio::Linha;
using relatorio::Relatorio;
using relatorio::SubRelatorio;

namespace {

// LinhasAnexo3 uses this to keep such rows out of the printed annex.
bool ehDeOutroEscritor(const LinhaRcl &l)
{
    return l.TIPO_RELATORIO == QLatin1String("TRANSF") || l.TIPO_RELATORIO == QLatin1String("TRANSF_BANCADA");
}

// A column absent from the record and a null value both read as an empty string, so callers can
// ask for any column name without checking first.
QString sn(const db::Registro &r, const char *coluna)
{
    const int i = r.indiceDe(QString::fromLatin1(coluna));
    return i < 0 || r.nulo(i) ? QString() : r.texto(i).trimmed();
}

// The column labels of the month-header row of the month and year (any
// layout: every layout's header row carries the same months).
std::array<QString, 12> rotulosMeses(db::Conexao &db, int mes, int ano, const LinhasRcl &linhas)
{
    std::array<QString, 12> rotulos;
    // A run that was not stored: its own header row.
    for (const LinhaRcl &l : linhas)
        if (l.FILTRO == QLatin1String("MES"))
            for (int k = 1; k <= 12; ++k)
                rotulos[static_cast<std::size_t>(k - 1)] = RotuloMes(l.mes(k).comCasas(0).unidades());
    const auto r = db.primeiro(db::Sql(QStringLiteral("SELECT MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, "
                                                   "MES11, MES12 FROM ANEXO_RREO_03 WHERE FILTRO = 'MES' AND "
                                                   "MES = CAST(? AS INTEGER) AND ANO = ?"),
                                    {qint64(mes), QString::number(ano)}));
    // A stored header row takes precedence over the labels gathered from linhas. It replaces all
    // twelve, and a null month becomes an empty label instead of keeping the earlier one.
    if (r)
        for (int k = 0; k < 12; ++k)
            rotulos[static_cast<std::size_t>(k)] = r->nulo(k) ? QString() : RotuloMes(r->decimal(k).comCasas(0).unidades());
    return rotulos;
}

} // namespace

// No row, a null and a text of blanks all come back empty, which textoCadastrado treats as not
// registered.
QString PrimeiraNota(db::Conexao &db, const db::Sql &sql)
{
    const auto r = db.primeiro(sql);
    return r && !r->nulo(0) ? r->texto(0).trimmed() : QString();
}

// Each entry gets a column even when it has no signer, so the others keep their places. With three
// entries and only the second filled, the signature prints in the middle column.
SubRelatorio BlocoAssinaturas(const std::vector<std::optional<Assinante>> &assinantes)
{
    SubRelatorio s;
    Linha traco, nome, cpf, cargo;
    for (const auto &a : assinantes) {
        s.colunas.push_back(Coluna{QString(), 1, Alinhamento::Centro});
        traco.celulas.push_back(Celula::deTexto(a ? QStringLiteral("______________________________") : QString()));
        nome.celulas.push_back(Celula::deTexto(a ? a->nome : QString()));
        cpf.celulas.push_back(Celula::deTexto(a && !a->cpf.isEmpty() ? QStringLiteral("CPF: ") + a->cpf : QString()));
        cargo.celulas.push_back(Celula::deTexto(a ? a->cargo : QString()));
    }
    Grupo g;
    g.linhas = {Linha{}, Linha{}, traco, nome, cpf, cargo};
    // Blank rows above the signature lines leave room to sign.
    for (int i = 0; i < 2; ++i)
        g.linhas[static_cast<std::size_t>(i)].celulas = {Celula::deTexto(QStringLiteral(" "))};
    s.grupos.push_back(g);
    return s;
}

// Compares with the last group only, so a style that returns after another one opens a new group:
// styles A, A, B, A give three groups. The comparison reads the first header cell, so every group
// already in secao must have one. The returned reference is good only until another group is
// added, because the vector may then move its elements.
Grupo &GrupoDoEstilo(SubRelatorio &secao, const QString &estilo)
{
    if (secao.grupos.empty() || estilo != secao.grupos.back().cabecalho.celulas.front().texto) {
        Grupo g;
        g.traco = true;
        // The group's key, kept in a header that prints nothing.
        g.cabecalho.celulas = {Celula::deTexto(estilo)};
        g.cabecalho.oculta = true;
        secao.grupos.push_back(g);
    }
    return secao.grupos.back();
}

SubRelatorio BlocoTexto(const QString &titulo, const QString &texto)
{
    SubRelatorio s;
    s.titulo = titulo;
    s.colunas = {Coluna{}};
    Grupo g;
    // The group is not held together, since a registered text can be of any length.
    g.manterJunto = false;
    Linha l{{Celula::deTexto(texto)}};
    l.quebraTexto = true;
    g.linhas.push_back(l);
    s.grupos.push_back(g);
    return s;
}

// The picture is fetched only when the flag in PARAMSTN is marked. A null flag reads as 'N', and a
// missing flag row, an unmarked flag or a null picture all give empty bytes, that is, no logo.
QByteArray BrasaoStn(db::Conexao &db)
{
    const auto brasao = db.primeiro(QStringLiteral("SELECT COALESCE(BRASAO_STN, 'N') FROM PARAMSTN"));
    if (brasao && relatorios::Marcada(brasao->texto(0).trimmed()))
        if (const auto l = db.primeiro(QStringLiteral("SELECT FIRST 1 LOGO FROM LOGO")); l && !l->nulo(0))
            return l->bytes(0);
    return {};
}

std::optional<Assinante> AssinanteDe(const db::Registro &p, int n)
{
    // The third name does not follow the numbering of the others, so the CPF columns are listed
    // instead of built from n. Signer 3 is read from ASSINA3, NOME3, CPF13 and CARGO3.
    static const char *const kCpf[] = {"CPF1", "CPF2", "CPF13", "CPF4", "CPF5"};
    const QByteArray k = QByteArray::number(n);
    // The range test comes first and also guards the index into kCpf below.
    if (n < 1 || n > 5 || !relatorios::Marcada(sn(p, ("ASSINA" + k).constData())))
        return std::nullopt;
    return Assinante{sn(p, ("NOME" + k).constData()), sn(p, kCpf[n - 1]), sn(p, ("CARGO" + k).constData())};
}

// Expects the month in the first two of six digits and the year in the other four: 122023 gives
// DEZ/2023. A month outside 1 to 12 gives an empty label.
QString RotuloMes(qint64 valor)
{
    static const char *const kMeses[] = {"JAN/", "FEV/", "MAR/", "ABR/", "MAI/", "JUN/",
                                         "JUL/", "AGO/", "SET/", "OUT/", "NOV/", "DEZ/"};
    const QString t = IntZero(valor, 6);
    const int mes = t.left(2).toInt();
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromLatin1(kMeses[mes - 1]) + t.mid(2, 4);
}

// Reverses the sign of the one row the model names in linhaPerdaSomada, in its months, total and
// DOT_ATUAL: a stored -150 prints as 150. All other rows are returned unchanged.
LinhaRcl LinhaImpressa(const LinhaRcl &l, const ImpressaoModelo &impressao)
{
    // Zero means the model has no such row. It is tested separately because a row may itself have
    // code 0 and would otherwise match.
    if (impressao.linhaPerdaSomada == 0 || l.CODIGO != impressao.linhaPerdaSomada)
        return l;
    LinhaRcl impressa = l;
    for (int k = 1; k <= 12; ++k)
        impressa.mes(k) = -l.mes(k);
    impressa.TOTAL = -l.TOTAL;
    impressa.DOT_ATUAL = -l.DOT_ATUAL;
    return impressa;
}

// Drops the month-header rows, whose month columns hold month numbers instead of amounts, and
// sorts the rest by the three levels, then by code. The order matters to GrupoDoEstilo, which
// groups neighbouring rows of one style. Rows equal in all four keys keep their incoming order.
LinhasRcl LinhasAnexo3(const LinhasRcl &linhas)
{
    LinhasRcl r;
    for (const LinhaRcl &l : linhas)
        if (l.FILTRO != QLatin1String("MES") && !ehDeOutroEscritor(l))
            r.push_back(l);
    std::stable_sort(r.begin(), r.end(), [](const LinhaRcl &a, const LinhaRcl &b) {
        return std::tie(a.NIVEL_1, a.NIVEL_2, a.NIVEL_3, a.CODIGO) < std::tie(b.NIVEL_1, b.NIVEL_2, b.NIVEL_3, b.CODIGO);
    });
    return r;
}

// Gives three places, or four or five when ASSINA4 or ASSINA5 is marked. The highest mark decides:
// with ASSINA5 marked and ASSINA4 not, there are five entries and the fourth is empty. Without a
// parameter record the three places are all empty, and RelatorioAnexo3 then leaves the block out.
std::vector<std::optional<Assinante>> Assinantes(const std::optional<db::Registro> &param)
{
    if (!param)
        return std::vector<std::optional<Assinante>>(3);
    const db::Registro &p = *param;
    const int quantos = relatorios::Marcada(sn(p, "ASSINA5")) ? 5 : relatorios::Marcada(sn(p, "ASSINA4")) ? 4 : 3;
    std::vector<std::optional<Assinante>> a;
    for (int n = 1; n <= quantos; ++n)
        a.push_back(AssinanteDe(p, n));
    return a;
}

namespace {

// The title lines, period, client and unit.
Relatorio cabecalhoAnexo3(const EntradaAnexo3 &e, const std::array<QString, 12> &rotulos)
{
    Relatorio r;
    r.titulo = QStringLiteral("DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA");
    r.subtitulos = {QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                    QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")};
    r.entidade.nome = e.NomeCliente.trimmed();
    // The period runs from the first to the last month label, so rotulos must be in column order.
    r.periodo = QStringLiteral("PERIODO: ") + rotulos[0] + QStringLiteral(" A ") + rotulos[11];
    r.complementos = {QStringLiteral("RREO – ANEXO 3 (LRF, Art. 53, inciso I)"),
                      e.DIVISOR == 1 ? QStringLiteral("R$ 1") : QStringLiteral("R$ Milhares")};
    r.credito = relatorio::kFabricante;
    r.paisagem = true;
    r.margens = QMarginsF(8, 8, 8, 8);
    r.tamanhoFonte = 6;
    return r;
}

// The rows under the model's columns, by print style, each run of one style
// kept together with a rule under it.
SubRelatorio corpoAnexo3(const EntradaAnexo3 &e, const std::array<QString, 12> &rotulos)
{
    // Columns and row cells are matched by position: description, twelve months, total and, when
    // the model has previsao, the forecast. That flag must govern the column here and the cell in
    // the loop alike, giving 15 columns with it and 14 without.
    const ImpressaoModelo &modelo = e.impressao;
    SubRelatorio corpo;
    Coluna especificacao{QStringLiteral("ESPECIFICAÇÃO"), 5};
    especificacao.quebra = true;
    corpo.colunas.push_back(especificacao);
    for (const QString &m : rotulos)
        corpo.colunas.push_back(Coluna{m, 1.3, Alinhamento::Direita});
    corpo.colunas.push_back(Coluna{QString::fromUtf8(modelo.tituloTotal), modelo.larguraTotal, Alinhamento::Direita});
    if (modelo.previsao)
        corpo.colunas.push_back(Coluna{QStringLiteral("PREVISÃO\nATUALIZADA"), 1.5, Alinhamento::Direita});
    // The band spans the twelve month columns; the description before them is column 0.
    corpo.faixas = {FaixaCabecalho{1, 12, QStringLiteral("EVOLUÇÃO DA RECEITA REALIZADA NOS ÚLTIMOS 12 MESES")}};

    for (const LinhaRcl &l : LinhasAnexo3(e.linhas)) {
        Grupo &grupo = GrupoDoEstilo(corpo, l.TIPO_IMPRESSAO);
        // Cells are filled from the sign-adjusted copy, while the style, filter and code tests use
        // the row itself.
        const LinhaRcl impressa = LinhaImpressa(l, modelo);
        Linha linha = LinhaDozeMeses(impressa);
        if (modelo.previsao)
            linha.celulas.push_back(Celula::deValor(impressa.DOT_ATUAL));
        linha.faixa = modelo.somasEmFaixa && l.FILTRO == QLatin1String("SOMA");
        // A row switched off is still added to its group, only marked hidden. A line number of
        // zero in the model means it has no such row, and testing that first keeps rows with code
        // 0 from being hidden by accident.
        linha.oculta = (modelo.linhaIrrf != 0 && l.CODIGO == modelo.linhaIrrf && e.RCL_IRRF == false) ||
                       (modelo.linhaPacs != 0 && l.CODIGO == modelo.linhaPacs && e.RCL_PACS == false);
        grupo.linhas.push_back(linha);
    }
    return corpo;
}

// A registered text of the annex as a block, or, missing, told as information and left out.
std::optional<SubRelatorio> textoCadastrado(db::Conexao &db, const db::Sql &sql, const QString &titulo,
                                            const QString &ausente)
{
    // An absent text does not stop the report: the user is told, and the caller skips the section.
    const QString texto = PrimeiraNota(db, sql);
    if (texto.isEmpty()) {
        MostraMensagem(ausente, TipoMensagem::Informacao, BotaoMensagem::Ok);
        return std::nullopt;
    }
    return BlocoTexto(titulo, texto);
}

// The errata is not tied to a month, unlike the note, and its block has no title.
std::optional<SubRelatorio> errataAnexo3(db::Conexao &db)
{
    return textoCadastrado(db,
                           db::Sql(QStringLiteral("SELECT NOTAEXPLICATIVA FROM PPA_LDO_NOTA WHERE TIPO = 'RRE' AND "
                                                  "ANEXO LIKE 'ANEXO III -%'")),
                           QString(), QStringLiteral("Errata não cadastrada no menu Relatórios -> Cadastro de Errata"));
}

// The period is compared as text without a leading zero, so March is "3".
std::optional<SubRelatorio> notaAnexo3(db::Conexao &db, int mes)
{
    return textoCadastrado(db,
                           db::Sql(QStringLiteral("SELECT NOTAEXPLICATIVA FROM LC101_NOTA WHERE TIPO = 'RRE' AND "
                                                  "ANEXO LIKE 'ANEXO III -%' AND PERIODO = ?"),
                                   {QString::number(mes)}),
                           QStringLiteral("Nota Explicativa"),
                           QStringLiteral("Nota Explicativa não cadastrada no menu Relatórios -> Nota Explicativa"));
}

} // namespace

Relatorio RelatorioAnexo3(db::Conexao &db, const EntradaAnexo3 &e)
{
    // Fetched once and passed on, so the period line and the column titles show the same months.
    const auto rotulos = rotulosMeses(db, e.MES, e.Ano, e.linhas);
    Relatorio r = cabecalhoAnexo3(e, rotulos);
    r.secoes.push_back(corpoAnexo3(e, rotulos));
    // The coat of arms: the client's picture, when the flag says so.
    r.logo = BrasaoStn(db);
    // Under the rows: the errata, the signatures, the month's note.
    if (e.ERRATA)
        if (auto errata = errataAnexo3(db))
            r.secoes.push_back(*errata);
    // One signer is enough to print the block, with the empty places kept as blank columns. If
    // there is none, the whole block is left out.
    const auto assinantes = Assinantes(TdmSTN(db).cdsPARAM());
    if (std::any_of(assinantes.begin(), assinantes.end(), [](const auto &a) { return a.has_value(); }))
        r.secoes.push_back(BlocoAssinaturas(assinantes));
    if (e.NOTA_EXP)
        if (auto nota = notaAnexo3(db, e.MES))
            r.secoes.push_back(*nota);
    return r;
}

// The list is built on the first call and shared afterwards. Items are in calendar order, so index
// 0 is January, and each starts with its two-digit month number.
const QStringList &ItensMesReferencia()
{
    static const QStringList itens = {
        QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"), QStringLiteral("03 - Março"),
        QStringLiteral("04 - Abril"),   QStringLiteral("05 - Maio"),      QStringLiteral("06 - Junho"),
        QStringLiteral("07 - Julho"),   QStringLiteral("08 - Agosto"),    QStringLiteral("09 - Setembro"),
        QStringLiteral("10 - Outubro"), QStringLiteral("11 - Novembro"),  QStringLiteral("12 - Dezembro")};
    return itens;
}

// Prints one value per row, the total, in order of code alone. Rows are chosen only by having a
// code other than 0, not through LinhasAnexo3, so the annex's level order and its hidden rows do
// not apply here.
Relatorio RelatorioModelo1(db::Conexao &db, const LinhasRcl &linhas, const QString &itemMes,
                           const ImpressaoModelo &impressao)
{
    Relatorio r;
    relatorios::PreencheCabecalho(r, db, QString());
    // Title and period are set after PreencheCabecalho so that these values are the ones that
    // stand.
    r.titulo = QStringLiteral("MODELO 1 - DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA");
    r.periodo = QStringLiteral("Mês de Referência ") + itemMes;

    SubRelatorio corpo;
    Coluna descricao{QStringLiteral("Descrição"), 4};
    descricao.quebra = true;
    corpo.colunas = {descricao, Coluna{QStringLiteral("Valor Contábil"), 1.2, Alinhamento::Direita}};
    LinhasRcl ordenadas;
    for (const LinhaRcl &l : linhas)
        if (l.CODIGO != 0)
            ordenadas.push_back(l);
    std::stable_sort(ordenadas.begin(), ordenadas.end(),
                     [](const LinhaRcl &a, const LinhaRcl &b) { return a.CODIGO < b.CODIGO; });
    Grupo g;
    // All rows share this one group, so it must be free to break across pages.
    g.manterJunto = false;
    for (const LinhaRcl &l : ordenadas) {
        // Taking the total through LinhaImpressa gives the adjusted row the same sign here as in
        // the annex.
        Linha linha{{Celula::deTexto(l.DESCRICAO), Celula::deValor(LinhaImpressa(l, impressao).TOTAL)}};
        // The court's RS catalogue's main lines, whatever the client's state.
        linha.negrito = l.CODIGO == 1 || l.CODIGO == 3 || l.CODIGO == 50 || l.CODIGO == 51 || l.CODIGO == 52;
        g.linhas.push_back(linha);
    }
    corpo.grupos.push_back(g);
    r.secoes.push_back(corpo);
    return r;
}

} // namespace qorva::rcl
