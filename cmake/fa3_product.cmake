# Product addresses: one place for the whole program (every face).
set(FA3_SUPPORT_EMAIL "support@finaro.example" CACHE STRING "Support e-mail address")
set(FA3_WEB_ADDRESS "https://www.finaro.example" CACHE STRING "Product web address")
set(FA3_DOCS_ADDRESS "https://www.finaro.example/handbuch" CACHE STRING "Documentation address")
set(FA3_AUTHORS "Das Finaro Team" CACHE STRING "Authors line")

