/*
 * Translates the result codes of libxlsxwriter into sentences that a user can act on. It is a
 * plain lookup without state: success gives an empty text, a known code its own sentence, and an
 * unknown code a general sentence with the number in it.
 */
#include "ErrosPlanilha.h"

#include <xlsxwriter.h>

namespace qorva::relatorio {

QString motivoPlanilha(int erro)
{
    QString motivo;
    // The parameter is a plain int so that the header does not need the library's own; the cast
    // brings back the enumeration for the case labels.
    switch (static_cast<lxw_error>(erro)) {
    case LXW_NO_ERROR:
        // Callers can test for an empty text, since every other branch fills in a sentence.
        return {};
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        motivo = QStringLiteral("Faltou memória para montar a planilha.");
        break;
    // On Windows a workbook open in Excel is locked against writing, hence the hint about another
    // program.
    case LXW_ERROR_CREATING_XLSX_FILE:
        motivo = QStringLiteral("O arquivo não pôde ser criado: verifique se a pasta existe, se há permissão de "
                                "gravação nela e se o arquivo não está aberto em outro programa.");
        break;
    // The library writes the parts of the workbook to temporary files before packing them, so this
    // can fail even when the target folder is writable.
    case LXW_ERROR_CREATING_TMPFILE:
        motivo = QStringLiteral("Não foi possível criar o arquivo temporário em que a planilha é montada: verifique "
                                "o espaço livre em disco.");
        break;
    case LXW_ERROR_READING_TMPFILE:
        motivo = QStringLiteral("Não foi possível ler o arquivo temporário em que a planilha é montada.");
        break;
    case LXW_ERROR_ZIP_FILE_OPERATION:
        motivo = QStringLiteral("O sistema recusou a gravação do arquivo: verifique o espaço livre em disco e a "
                                "permissão de gravação na pasta.");
        break;
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
        motivo = QStringLiteral("Falha interna ao compactar a planilha.");
        break;
    // Without its ZIP64 option the library is bound by the 4 GB limit of the classic ZIP format,
    // so a very large workbook ends here.
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        motivo = QStringLiteral("A planilha ficou maior do que o arquivo compactado comporta.");
        break;
    case LXW_ERROR_ZIP_FILE_ADD:
        motivo = QStringLiteral("Não foi possível incluir uma parte da planilha no arquivo.");
        break;
    case LXW_ERROR_ZIP_CLOSE:
        motivo = QStringLiteral("Não foi possível concluir o arquivo da planilha.");
        break;
    case LXW_ERROR_FEATURE_NOT_SUPPORTED:
        motivo = QStringLiteral("Recurso de planilha não disponível nesta instalação.");
        break;
    case LXW_ERROR_NULL_PARAMETER_IGNORED:
    case LXW_ERROR_PARAMETER_VALIDATION:
        motivo = QStringLiteral("Um valor inválido foi passado à planilha.");
        break;
    // The limits and forbidden characters in the sheet name messages are those of Excel itself.
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
        motivo = QStringLiteral("O nome da folha passa de 31 caracteres.");
        break;
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
        motivo = QStringLiteral("O nome da folha tem um caractere não permitido: [ ] : * ? / \\");
        break;
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
        motivo = QStringLiteral("O nome da folha não pode começar nem terminar com apóstrofo.");
        break;
    // Excel compares sheet names without regard to case, so "Dados" and "DADOS" also clash.
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        motivo = QStringLiteral("O nome da folha já está em uso.");
        break;
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
        motivo = QStringLiteral("Um texto passa do limite de 32 caracteres da planilha.");
        break;
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
        motivo = QStringLiteral("Um texto passa do limite de 128 caracteres da planilha.");
        break;
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
        motivo = QStringLiteral("Um texto passa do limite de 255 caracteres da planilha.");
        break;
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        motivo = QStringLiteral("Um texto passa do limite de 32.767 caracteres de uma célula.");
        break;
    case LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND:
        motivo = QStringLiteral("Falha interna ao montar os textos da planilha.");
        break;
    // A sheet holds 1,048,576 rows and 16,384 columns.
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        motivo = QStringLiteral("A planilha passa do número de linhas ou de colunas que uma folha aceita.");
        break;
    case LXW_ERROR_WORKSHEET_MAX_URL_LENGTH_EXCEEDED:
        motivo = QStringLiteral("Um endereço passa do limite de 2.079 caracteres da planilha.");
        break;
    case LXW_ERROR_WORKSHEET_MAX_NUMBER_URLS_EXCEEDED:
        motivo = QStringLiteral("A folha passa do limite de 65.530 endereços.");
        break;
    case LXW_ERROR_IMAGE_DIMENSIONS:
        motivo = QStringLiteral("Não foi possível ler as dimensões da imagem (o logotipo).");
        break;
    // Also catches codes that a newer library adds; the number is kept in the text so the cause
    // can still be looked up.
    default:
        motivo = QStringLiteral("Falha da biblioteca de planilhas (código %1).").arg(erro);
        break;
    }
    return motivo;
}

} // namespace qorva::relatorio
