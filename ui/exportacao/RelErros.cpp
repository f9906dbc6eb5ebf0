/*
 * Turns the error memo and the header data of an export into a report: title, entity, year and
 * logo first, then one single-column section.
 */
#include "RelErros.h"

#include "BaseDados.h"

namespace qorva::exportacao {

relatorio::Relatorio RelatorioErros(const CabecalhoRelErros &cab, const QString &erros)
{
    using namespace relatorio;
    Relatorio r;
    r.titulo = kTituloRelErros;
    r.entidade = {cab.nome, cab.endereco, cab.cnpj};
    r.periodo = QStringLiteral("Exercício: ") + TextoDoExercicio(cab.exercicio);
    r.logo = cab.logo;
    r.margens = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.tamanhoFonte = 9;
    SubRelatorio corpo;
    corpo.colunas = {Coluna{QStringLiteral("Erro:"), 1}};
    Grupo memo;
    // The memo's one group may break across pages, so a long list flows on.
    memo.manterJunto = false;
    // One row per memo line, each wrapping at the page's width.
    for (const QString &linha : erros.split(QLatin1Char('\n'))) {
        // Empty parts of the split are kept: "a\n\nb" gives three rows, the middle one blank.
        Linha l{{Celula::deTexto(linha)}};
        l.quebraTexto = true;
        memo.linhas.push_back(std::move(l));
    }
    corpo.grupos.push_back(std::move(memo));
    r.secoes.push_back(std::move(corpo));
    return r;
}

} // namespace qorva::exportacao
