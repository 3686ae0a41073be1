<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_PT">
<context>
    <name>AppModel</name>
    <message>
        <source>Converter</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Escolha fotografias ou pastas para otimizar</source>
        <translation>Choose photos or folders to optimize</translation>
    </message>
    <message>
        <source>Substitui os originais</source>
        <translation>Replaces originals</translation>
    </message>
    <message>
        <source>Subpasta “Resized”</source>
        <translation>“Resized” subfolder</translation>
    </message>
    <message>
        <source>Usar esta pasta</source>
        <translation>Use This Folder</translation>
    </message>
    <message>
        <source>As imagens convertidas serão guardadas aqui</source>
        <translation>Converted images will be saved here</translation>
    </message>
    <message numerus="yes">
        <source>%n fotografias · %2 poupados (−%3%)</source>
        <extracomment>%n is the number of converted photos, %2 the bytes saved, %3 the percentage saved</extracomment>
        <translation>
            <numerusform>%n photo · %2 saved (−%3%)</numerusform>
            <numerusform>%n photos · %2 saved (−%3%)</numerusform>
        </translation>
    </message>
    <message>
        <source>Otimização concluída</source>
        <translation>Optimization complete</translation>
    </message>
    <message>
        <source>Vigiar esta pasta</source>
        <translation>Watch This Folder</translation>
    </message>
    <message>
        <source>As fotografias novas que aparecerem nesta pasta serão otimizadas automaticamente</source>
        <translation>New photos that appear in this folder will be optimized automatically</translation>
    </message>
</context>
<context>
    <name>ConversionError</name>
    <message>
        <source>Falha na conversão</source>
        <translation>Conversion failed</translation>
    </message>
    <message>
        <source>Codificador não encontrado</source>
        <translation>Encoder not found</translation>
    </message>
    <message>
        <source>Não foi possível ler a imagem</source>
        <translation>Couldn’t read the image</translation>
    </message>
    <message>
        <source>Já está otimizada — mantida a original</source>
        <translation>Already optimized — original kept</translation>
    </message>
</context>
<context>
    <name>JXLConverter</name>
    <message>
        <source>Ficheiro de saída vazio</source>
        <translation>The output file is empty</translation>
    </message>
    <message>
        <source>Não foi possível copiar os metadados</source>
        <translation>Couldn’t copy the metadata</translation>
    </message>
    <message>
        <source>O codificador excedeu o limite de memória</source>
        <translation>The encoder went over its memory limit</translation>
    </message>
</context>
<context>
    <name>LanguageSetting</name>
    <message>
        <source>Igual ao sistema</source>
        <translation>Same as System</translation>
    </message>
    <message>
        <source>Português</source>
        <translation>Português</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>LicensesModel</name>
    <message>
        <source>Fotografias de fundo</source>
        <translation>Background Photos</translation>
    </message>
</context>
<context>
    <name>MaxSize</name>
    <message>
        <source>Tamanho original</source>
        <translation>Original Size</translation>
    </message>
    <message>
        <source>4K (3840 px)</source>
        <translation>4K (3840 px)</translation>
    </message>
    <message>
        <source>2560 px</source>
        <translation>2560 px</translation>
    </message>
    <message>
        <source>1920 px (web)</source>
        <translation>1920 px (web)</translation>
    </message>
</context>
<context>
    <name>Placement</name>
    <message>
        <source>Não foi possível mover o original para o Lixo</source>
        <translation>Couldn’t move the original to the Trash</translation>
    </message>
    <message>
        <source>Não foi possível registar o trabalho em curso; o original foi mantido</source>
        <translation>Couldn’t record the work in progress; the original was kept</translation>
    </message>
</context>
<context>
    <name>QualityMode</name>
    <message>
        <source>Sem perdas</source>
        <translation>Lossless</translation>
    </message>
    <message>
        <source>Idêntica ao original, bit a bit. JPEGs reduzem ~20% e podem ser reconstruídos exatamente.</source>
        <translation>Identical to the original, bit for bit. JPEGs shrink by about 20% and can be restored exactly.</translation>
    </message>
    <message>
        <source>Visual</source>
        <translation>Visual</translation>
    </message>
    <message>
        <source>Indistinguível a olho nu (distância 1.0). Redução típica de 50–60%.</source>
        <translation>Indistinguishable to the naked eye (distance 1.0). Typically 50–60% smaller.</translation>
    </message>
    <message>
        <source>Compacto</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>Qualidade alta com redução máxima (distância 2.0).</source>
        <translation>High quality with the biggest savings (distance 2.0).</translation>
    </message>
    <message>
        <source>Compatível</source>
        <translation>Compatible</translation>
    </message>
    <message>
        <source>JPEG normal, abre em qualquer lado (Windows, Android, web). Qualidade ao nível da concorrência.</source>
        <translation>A standard JPEG that opens anywhere (Windows, Android, the web). Quality on par with the competition.</translation>
    </message>
</context>
<context>
    <name>ResultProof</name>
    <message>
        <source>O resultado não pôde ser descodificado; o original foi mantido</source>
        <translation>The result couldn’t be decoded; the original was kept</translation>
    </message>
    <message>
        <source>O JPEG reconstruído a partir do resultado não é igual ao original; o original foi mantido</source>
        <translation>The JPEG rebuilt from the result doesn’t match the original; the original was kept</translation>
    </message>
</context>
<context>
    <name>SessionReport</name>
    <message>
        <source>Mais pequenas</source>
        <translation>Smaller</translation>
    </message>
    <message>
        <source>Com erro</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Vários modos</source>
        <translation>Mixed modes</translation>
    </message>
    <message>
        <source>%1 pastas</source>
        <extracomment>%1: how many folders received results</extracomment>
        <translation>%1 folders</translation>
    </message>
    <message numerus="yes">
        <source>Nimbra — %n fotos</source>
        <extracomment>%n: the number of photos in the report</extracomment>
        <translation>
            <numerusform>Nimbra — %n photo</numerusform>
            <numerusform>Nimbra — %n photos</numerusform>
        </translation>
    </message>
    <message>
        <source>Formato: %1</source>
        <extracomment>%1: the format and mode, e.g. &quot;JPEG XL · Visual&quot;</extracomment>
        <translation>Format: %1</translation>
    </message>
    <message>
        <source>Guardado em: %1</source>
        <extracomment>%1: the output folders, separated by commas</extracomment>
        <translation>Saved to: %1</translation>
    </message>
    <message>
        <source>Antes: %1</source>
        <extracomment>%1: a file size</extracomment>
        <translation>Before: %1</translation>
    </message>
    <message>
        <source>Depois: %1</source>
        <extracomment>%1: a file size</extracomment>
        <translation>After: %1</translation>
    </message>
    <message>
        <source>Poupança: %1 (%2%)</source>
        <extracomment>%1: the bytes saved as a file size; %2: the percentage saved, a whole number</extracomment>
        <translation>Saved: %1 (%2%)</translation>
    </message>
    <message>
        <source>Mais pequenas (%1):</source>
        <extracomment>%1: the number of photos</extracomment>
        <translation>Smaller (%1):</translation>
    </message>
    <message>
        <source>Já otimizadas (%1):</source>
        <extracomment>%1: the number of photos</extracomment>
        <translation>Already optimized (%1):</translation>
    </message>
    <message>
        <source>Com erro (%1):</source>
        <extracomment>%1: the number of photos</extracomment>
        <translation>Failed (%1):</translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>Não foi possível encontrar o Lixo</source>
        <translation>Couldn’t find the Trash</translation>
    </message>
</context>
<context>
    <name>Wallpapers</name>
    <message>
        <source>Foto de %1 · Unsplash</source>
        <extracomment>%1 is the photographer&apos;s name</extracomment>
        <translation>Photo by %1 · Unsplash</translation>
    </message>
    <message>
        <source>Foto de %1</source>
        <extracomment>%1 is the photographer&apos;s name; the link leads to where the photo was published</extracomment>
        <translation>Photo by %1</translation>
    </message>
    <message>
        <source>%1 — abrir na Unsplash</source>
        <extracomment>%1 is the photo&apos;s title</extracomment>
        <translation>%1 — open on Unsplash</translation>
    </message>
    <message>
        <source>%1 — abrir a origem da fotografia</source>
        <extracomment>%1 is the photo&apos;s title</extracomment>
        <translation>%1 — open the photo’s source</translation>
    </message>
    <message>
        <source>Usar como fundo</source>
        <translation>Use as Background</translation>
    </message>
    <message>
        <source>Escolha uma pasta com fotografias para usar como fundo</source>
        <translation>Choose a folder of photos to use as the background</translation>
    </message>
</context>
</TS>
